// The macro calculators' options. --set only sets how the keypad starts; the
// name is judged there (key_set.cpp), where an unknown one is said with the
// known ones and the default set is used.
#include "macro/command_options.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "macro/key_set.h"
#include "shell/program.h"

namespace macro {

namespace {

std::optional<int> set_option(const shell::Program& program, std::span<const std::string_view> words) {
  if (words.size() != 1) {
    std::fprintf(stderr, "%s: usage: %s --set NAME (the key sets: %s --sets)\n", std::string(program.name).c_str(),
                 std::string(program.name).c_str(), std::string(program.name).c_str());
    return 2;
  }
  ask_for_set(words.front());
  return std::nullopt;
}

std::optional<int> sets_option(const shell::Program& program, std::span<const std::string_view> words) {
  if (!words.empty()) {
    std::fprintf(stderr, "%s: --sets takes no operands\n", std::string(program.name).c_str());
    return 2;
  }
  for (const std::string& name : known_sets()) std::printf("%s\n", name.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

constexpr std::array<shell::CommandOption, 2> options{{
    {"--set", "NAME", set_option},
    {"--sets", "", sets_option},
}};

}  // namespace

const std::span<const shell::CommandOption> command_options{options};

std::string tovalin4_title() { return window_title("tovalin4"); }

}  // namespace macro
