/*
 * Makes a uniquely named directory the current one and, at the end, goes back to the previous
 * directory before deleting it.
 */
#include "tests/integer/folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace integer_test {

Folder::Folder() : previous_(std::filesystem::current_path()) {
  // mkdtemp writes the unique ending over the X's in place, so the name must be a writable string.
  std::string name = (std::filesystem::temp_directory_path() / "tovalin-integer-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = name;
  std::filesystem::current_path(path_);
}

Folder::~Folder() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void Folder::write(std::string_view name, std::string_view text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

std::vector<std::string> Folder::lines(std::string_view name) const {
  std::vector<std::string> all;
  // A file that cannot be opened gives an empty list.
  std::ifstream in(path_ / name);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

}  // namespace integer_test
