/*
 * Turns owned strings into the null-ended arrays posix_spawn takes, and merges a test's settings
 * with this process's environment.
 */
#include "tests/support/spawn_words.h"

#include <string_view>

extern char** environ;

namespace test_support {

Words::Words(std::vector<std::string> words) : words_(std::move(words)) {
  for (std::string& word : words_) pointers_.push_back(word.data());
  pointers_.push_back(nullptr);
}

std::vector<std::string> environment_with(std::vector<std::string> settings) {
  const std::size_t own = settings.size();
  auto set_here = [&](std::string_view variable) {
    // The name keeps its "=", so PATH=/bin is not held back by a setting PATHX=1.
    const std::string_view name = variable.substr(0, variable.find('=') + 1);
    for (std::size_t i = 0; i < own; ++i)
      if (std::string_view(settings[i]).starts_with(name)) return true;
    return false;
  };
  for (char** e = environ; *e != nullptr; ++e)
    if (!set_here(*e)) settings.emplace_back(*e);
  return settings;
}

}  // namespace test_support
