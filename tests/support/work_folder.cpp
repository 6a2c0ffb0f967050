#include "tests/support/work_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace test_support {

WorkFolder::WorkFolder(std::string_view prefix) : previous_(std::filesystem::current_path()) {
  std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = name;
  std::filesystem::current_path(path_);
}

WorkFolder::~WorkFolder() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WorkFolder::write(std::string_view name, std::string_view text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

void WorkFolder::remove(std::string_view name) const {
  std::error_code ignored;
  std::filesystem::remove(path_ / name, ignored);
}

std::string WorkFolder::read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> WorkFolder::lines(std::string_view name) const {
  std::vector<std::string> all;
  std::ifstream in(path_ / name);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

}  // namespace test_support
