// The command line of the four calculators: the first word picks an option
// from the program's table or the common one, and the option takes the rest.
#include "shell/command_line.h"

#include <array>
#include <cstdio>
#include <string>

#include "shell/decimal_mark.h"
#include "shell/program.h"
#include "shell/tape.h"
#include "shell/tape_shown.h"
#include "shell/tell.h"

namespace shell {
namespace {

// --tape: the kept tape on standard output, for scripts; no window.
std::optional<int> print_tape(const Program& program, std::span<const std::string_view> words) {
  if (!words.empty()) {
    std::fprintf(stderr, "%s: --tape takes no operand\n", std::string(program.name).c_str());
    return 2;
  }
  tape::open(program.name);
  for (const std::string& line : tape::kept_lines())
    std::printf("%s\n", tape::shown_line(line, decimal_mark()).c_str());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// The options every program answers; the tables are searched in order, the
// program's own first.
constexpr std::array<CommandOption, 1> common_options{{
    {"--tape", "", print_tape},
}};

const CommandOption* find_option(const Program& program, std::string_view name) {
  for (const CommandOption& option : program.options)
    if (option.name == name) return &option;
  for (const CommandOption& option : common_options)
    if (option.name == name) return &option;
  return nullptr;
}

void print_usage(const Program& program) {
  std::string line = "usage: " + std::string(program.name);
  auto add = [&line](const CommandOption& option) {
    line += " [" + std::string(option.name);
    if (!option.operands.empty()) line += " " + std::string(option.operands);
    line += "]";
  };
  for (const CommandOption& option : program.options) add(option);
  for (const CommandOption& option : common_options) add(option);
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::optional<int> run_command_line(const Program& program, std::span<const std::string_view> words) {
  if (words.empty()) return std::nullopt;
  const CommandOption* option = find_option(program, words.front());
  if (option == nullptr) {
    std::fprintf(stderr, "%s: unknown option '%.*s'\n", std::string(program.name).c_str(),
                 static_cast<int>(words.front().size()), words.front().data());
    print_usage(program);
    return 2;
  }
  speak_as(program.name);
  return option->run(program, words.subspan(1));
}

}  // namespace shell
