// What a calculator's command line may ask for. The keypad itself takes no
// arguments; a word on the command line names an option that is answered
// without a window (it prints or changes files and ends the process) or one
// that only sets how the keypad starts. Options common to all four programs
// are shell's own (command_line.cpp); a program adds its own through
// Program::options. Each option takes the words after it, so it checks its
// own operands.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace shell {

struct Program;

struct CommandOption {
  std::string_view name;      // "--tape"
  std::string_view operands;  // for the usage line: "[DIR]", "" when none
  // Runs the option on the words after it. Returns the exit status, or
  // nullopt when the keypad should start as usual after it.
  std::optional<int> (*run)(const Program& program, std::span<const std::string_view> words);
};

// Answers the command line: nullopt to start the keypad, else the exit
// status of an option that answered it (2 and a usage line on standard error
// for a word that names no option).
std::optional<int> run_command_line(const Program& program, std::span<const std::string_view> words);

}  // namespace shell
