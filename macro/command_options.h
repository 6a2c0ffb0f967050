// The key sets' command-line options of the macro calculators (tovalin4,
// tovalin6), in their option table (options.cpp).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/command_line.h"

namespace macro {

// --set NAME: starts the keypad with that key set (key_set.h).
std::optional<int> run_set(const shell::Program& program, std::span<const std::string_view> words);
// --sets: lists the key sets of the macro folder, one a line, and ends.
std::optional<int> run_sets(const shell::Program& program, std::span<const std::string_view> words);

// The keypad window's title: the program's name and the key set in use.
std::string tovalin4_title();

}  // namespace macro
