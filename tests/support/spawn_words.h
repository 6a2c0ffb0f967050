// What posix_spawn takes, made from owned strings: an argument or
// environment vector, and the environment of a spawned program.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// The strings and the NULL-ended pointer array over them.
class Words {
 public:
  explicit Words(std::vector<std::string> words);
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

// `settings` ("NAME=value") and then the rest of this process's
// environment: a name set in `settings` is not passed on from here, since a
// shell on the way would keep the last of two settings, not the first.
std::vector<std::string> environment_with(std::vector<std::string> settings);

}  // namespace test_support
