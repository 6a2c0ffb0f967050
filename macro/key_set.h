// Key sets: what the macro keys can become. A set is a folder sets/NAME/ in
// the macro folder, laid over the macro folder itself (the default set): a
// macro file the set holds replaces the default one, the others stay. The
// set in use is asked for with --set NAME, else TOVALIN_SET, else it is the
// one the state file kept; the window's Set key goes on to the next one.
//
// Main thread, except where said. Not here: reading the files
// (macro_table.cpp) or keeping the choice (persistence.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace macro {

inline constexpr std::string_view default_set_name = "default";

// A set's name is one plain folder name: letters, digits, '.', '_' and '-',
// not starting with '.', at most 64 characters. "default" names the
// default set.
bool set_name_valid(std::string_view name);

// The sets in the current (macro) folder, sorted, the default set first.
std::vector<std::string> known_sets();

// --set NAME: asked before the keypad starts, ahead of TOVALIN_SET and the
// state file.
void ask_for_set(std::string_view name);

// Picks the set at the keypad's start: the one asked for on the command
// line, else TOVALIN_SET, else `kept` (the state file's; empty for none). An
// unknown one is said by name with the known ones, and the default is used
// (and kept, when it was asked for on the command line).
void choose_set_at_start(std::string_view kept);

// The set in use: empty for the default set.
const std::string& set_in_use();
// The set the state file keeps: the one chosen with --set or the Set key, or
// else the one it kept. TOVALIN_SET chooses for one run only.
const std::string& set_to_keep();
// Makes `name` (empty: the default) the set in use; the caller reads the
// macro files it changes.
void use_set(std::string name);

// The file to read for a macro file name: the set's, when it holds one
// (any kind of file, a dangling link included: its reading then fails and
// is said), else the default one.
std::string macro_file(std::string_view file_name);

// The window's title: the program's name, and the set's when it is not the
// default one: "tovalin4 (scientific)".
std::string window_title(std::string_view program);

}  // namespace macro
