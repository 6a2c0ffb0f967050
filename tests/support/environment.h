// The environment a program a test starts is given: the test's own settings
// ("NAME=value") over this process's environment. Both ways of starting one
// take it from here: a keypad in this process (program.h) and the key driver
// in a child process (key_driver.h).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// What a started program is given besides this process's environment: the
// test's own `settings`, and a state folder of the program's own
// (XDG_STATE_HOME) unless they name one. A variable every started program
// needs goes here, and both ways of starting one below take it from here.
std::vector<std::string> program_settings(const std::vector<std::string>& settings);

// What a child process gets: the program settings first, then this process's
// variables but those the settings name.
std::vector<std::string> child_environment(const std::vector<std::string>& settings);

// Sets the program settings in this process while it lives; the values
// before come back.
class Environment {
 public:
  explicit Environment(const std::vector<std::string>& settings);
  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> before_;
};

}  // namespace test_support
