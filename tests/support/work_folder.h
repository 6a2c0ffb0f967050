// A temporary folder of a test's own, removed with everything in it when it
// goes. By default it is the current directory while it lives: the
// calculators find their macro files and programs by bare file name there.
// One that a child process is started in, or whose files are named by full
// path, stays aside.
//
// It needs no test framework (the fuzz targets use it too): a folder that
// cannot be made throws, which fails the test that wanted it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class WorkFolder {
 public:
  enum class Place { current_directory, aside };
  // `prefix` names the folder so a left-over one says which tests made it.
  explicit WorkFolder(std::string_view prefix, Place place = Place::current_directory);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // Each gives the file's path.
  std::filesystem::path write(std::string_view name, std::string_view text) const;
  // Runnable by its owner: a shell script standing in for an editor.
  std::filesystem::path write_program(std::string_view name, std::string_view text) const;
  void remove(std::string_view name) const;
  std::string read(std::string_view name) const;
  // The file's lines; none when it does not exist.
  std::vector<std::string> lines(std::string_view name) const;
  // Copies the files of `source` (those ending in `extension`, or all).
  void copy_from(const std::filesystem::path& source, std::string_view extension = {}) const;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path previous_;  // empty when the folder was never entered
  std::filesystem::path path_;
};

}  // namespace test_support
