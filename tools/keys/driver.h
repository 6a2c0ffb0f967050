// The key driver: runs one calculator, the same code as on the desktop, on the
// headless backend in the current directory, clicks keys in order and prints
// what the display shows after everything each key started has settled.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "shell/program.h"

namespace keys {

// The programs the driver knows, by name; nullptr for an unknown name.
const shell::Program* find_program(std::string_view name);
// The ending of the names of the macro files the program reads (".CAL"),
// empty for one that reads none.
std::string_view macro_suffix(const shell::Program& program);

}  // namespace keys
