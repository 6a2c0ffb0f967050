// A temporary folder that is the current directory while it lives, for the
// REXX programs the calculator finds by bare file name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace integer_test {

class Folder {
 public:
  Folder();
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  void write(std::string_view name, std::string_view text) const;
  // The file's lines; none when it does not exist.
  std::vector<std::string> lines(std::string_view name) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace integer_test
