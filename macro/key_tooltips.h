// The tooltips of the keys that run macros: each says what its macro's
// header says, the first line of the macro's first comment, so a user who
// rewrites a macro sees their own text; the shortcut comes from the
// program's resources (pm::set_tooltip_with_shortcut). A key whose macro could not be
// read or tokenized says so instead.
//
// Main thread. Not here: the fixed tooltips of the other keys (resources/).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pm/pm.h"

namespace macro {

// The first line of the source's first comment, trimmed, without "/*" and a
// closing "*/"; a blank first line gives the next one with text, without its
// leading "*". Empty when the source does not start with a comment.
std::string header_line(std::string_view source);

// What an editable key's tooltip adds: how to edit or revert its macro.
inline constexpr std::string_view editing_hint =
    " Right click edits it; Shift+right click or Shift+F10: Edit, Revert, Shipped version.";

// The text of the header's "Label:" line (in the first comment), trimmed;
// empty when there is none.
std::string header_label(std::string_view source);

// The most characters a key's label may have: what a key shows.
inline constexpr std::size_t max_label_characters = 4;

// Sets the tooltip of every key whose macro was read again since the last
// call (all of them the first time for this keypad), and its label: the
// macro's Label line (one word of at most max_label_characters characters;
// another is said and left out), else the keypad's own.
void set_macro_key_tooltips(os2::HWND calculator);

}  // namespace macro
