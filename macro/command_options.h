// The command-line options of the macro calculators (tovalin4, tovalin6),
// the table their shell::Program::options name (shell/command_line.h).
#pragma once

#include <span>
#include <string>

#include "shell/command_line.h"

namespace macro {

// --set NAME: starts the keypad with that key set (key_set.h).
// --sets: lists the key sets of the macro folder, one a line, and ends.
extern const std::span<const shell::CommandOption> command_options;

// The keypad window's title: the program's name and the key set in use.
std::string tovalin4_title();

}  // namespace macro
