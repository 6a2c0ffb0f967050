/*
 * Gives a test a uniquely named temporary folder and helpers that take file names relative to it.
 * The constructor may also make it the current directory, and the destructor then goes back to the
 * previous one before deleting the folder. Cleanup ignores errors, since a destructor must not
 * throw.
 */
#include "tests/support/work_folder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "tests/support/file_text.h"

namespace test_support {

namespace fs = std::filesystem;

WorkFolder::WorkFolder(std::string_view prefix, Place place) {
  std::string name = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp writes the chosen letters over the X's in place, so `name` holds the real path
  // afterwards.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + name);
  path_ = name;
  if (place == Place::current_directory) {
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  // Goes back first, so the process is not left in a deleted directory.
  if (!previous_.empty()) fs::current_path(previous_, ignored);
  // A test may have taken the owner's rights away to see a file refused.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// Replaces a file already there; binary mode keeps the text byte for byte.
fs::path WorkFolder::write(std::string_view name, std::string_view text) const {
  std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << text;
  return path_ / name;
}

fs::path WorkFolder::write_program(std::string_view name, std::string_view text) const {
  write(name, text);
  fs::permissions(path_ / name, fs::perms::owner_all);
  return path_ / name;
}

// A file that does not exist is no error.
void WorkFolder::remove(std::string_view name) const {
  std::error_code ignored;
  fs::remove(path_ / name, ignored);
}

std::string WorkFolder::read(std::string_view name) const {
  return file_text(path_ / name);
}

// A final newline adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> WorkFolder::lines(std::string_view name) const {
  std::vector<std::string> all;
  std::ifstream in(path_ / name);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// Takes regular files directly in `source`, not in its subfolders. `extension` includes the dot,
// as in ".CAL", and files of the same name are overwritten.
void WorkFolder::copy_from(const fs::path& source, std::string_view extension) const {
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
      fs::copy_file(entry.path(), path_ / entry.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace test_support
