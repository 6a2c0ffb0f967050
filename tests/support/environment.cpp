#include "tests/support/environment.h"

#include <stdlib.h>

#include <string_view>

#include "tests/support/state_home.h"

extern char** environ;

namespace test_support {

namespace {

// The name of a "NAME=value" setting, with its "=".
std::string_view name_of(std::string_view setting) { return setting.substr(0, setting.find('=') + 1); }

bool names(const std::vector<std::string>& settings, std::string_view name) {
  for (const std::string& setting : settings)
    if (name_of(setting) == name) return true;
  return false;
}

}  // namespace

// Every program keeps its state (registers, precision, form) in a folder of
// its own, unless the test names one: no test sees what another one kept.
std::vector<std::string> program_settings(const std::vector<std::string>& settings) {
  std::vector<std::string> all = settings;
  if (!names(all, "XDG_STATE_HOME=")) all.push_back(fresh_state_setting());
  return all;
}

// A name set here is not passed on from this process as well: a shell on
// the way would keep the last of two settings, not the first.
std::vector<std::string> child_environment(const std::vector<std::string>& settings) {
  std::vector<std::string> variables = program_settings(settings);
  const std::vector<std::string> own = variables;
  for (char** e = environ; *e != nullptr; ++e)
    if (!names(own, name_of(*e))) variables.emplace_back(*e);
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
