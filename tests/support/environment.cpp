#include "tests/support/environment.h"

#include <stdlib.h>

extern char** environ;

namespace test_support {

std::vector<std::string> program_settings(const std::vector<std::string>& settings) { return settings; }

std::vector<std::string> child_environment(const std::vector<std::string>& settings) {
  std::vector<std::string> variables = program_settings(settings);
  for (char** e = environ; *e != nullptr; ++e) variables.emplace_back(*e);
  return variables;
}

Environment::Environment(const std::vector<std::string>& settings) {
  for (const std::string& setting : program_settings(settings)) {
    const std::size_t equals = setting.find('=');
    const std::string name = setting.substr(0, equals);
    const char* old = getenv(name.c_str());
    before_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), equals == std::string::npos ? "" : setting.c_str() + equals + 1, 1);
  }
}

Environment::~Environment() {
  for (auto it = before_.rbegin(); it != before_.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
}

}  // namespace test_support
