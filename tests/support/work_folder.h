// A temporary folder that is the current directory while it lives: the
// calculators find their macro files and programs by bare file name there.
// It is removed, with everything in it, when it goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class WorkFolder {
 public:
  // `prefix` names the folder so a left-over one says which tests made it.
  explicit WorkFolder(std::string_view prefix);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  void write(std::string_view name, std::string_view text) const;
  void remove(std::string_view name) const;
  std::string read(std::string_view name) const;
  // The file's lines; none when it does not exist.
  std::vector<std::string> lines(std::string_view name) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace test_support
