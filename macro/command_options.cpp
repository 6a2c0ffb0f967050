// The key sets' options. --set only sets how the keypad starts; the name is
// judged there (key_set.cpp), where an unknown one is said with the known
// ones and the default set is used.
#include "macro/command_options.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "macro/key_set.h"
#include "shell/program.h"

namespace macro {

std::optional<int> run_set(const shell::Program& program, std::span<const std::string_view> words) {
  if (words.size() != 1) {
    std::fprintf(stderr, "%s: usage: %s --set NAME (the key sets: %s --sets)\n", std::string(program.name).c_str(),
                 std::string(program.name).c_str(), std::string(program.name).c_str());
    return 2;
  }
  ask_for_set(words.front());
  return std::nullopt;
}

std::optional<int> run_sets(const shell::Program& program, std::span<const std::string_view> words) {
  if (!words.empty()) {
    std::fprintf(stderr, "%s: --sets takes no operands\n", std::string(program.name).c_str());
    return 2;
  }
  for (const std::string& name : known_sets()) std::printf("%s\n", name.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

std::string tovalin4_title() { return window_title("tovalin4"); }

}  // namespace macro
