// The text of a state file: what tovalin4 and tovalin6 keep between runs,
// one item a line, for people to read, back up and edit as well:
//
//   tovalin-state 1
//   precision 9
//   form scientific
//   position 1280x900 412 230
//   register 7 12.5
//   set scientific
//   end
//
// "set" names the key set in use (key_set.h); it is written only for a set
// other than the default one, so that a file of the default set stays one
// that earlier versions read.
// A register's text is kept byte for byte as the macros left it. Written
// escaped: a backslash as \\, and as \xHH (two hex digits) a control
// character, a byte above 127, and a blank at either end of the text (which
// an editor could drop unseen). Raw bytes above 127 are read as they are.
// A position line is the keypad's place on a screen of that size (the
// shell's placement.h reads and writes its words), one per screen.
// "end" closes the file, so that one cut short at a line's end is noticed.
//
// Not here: where the file lives, its writing, or whether a register's text
// is a number (persistence.cpp asks the number check).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macro/registers.h"
#include "shell/placement.h"

namespace macro {

inline constexpr std::string_view state_version_line = "tovalin-state 1";
// A larger file is not read at all. A register text longer than the limit
// stays in memory but is not written, so that every file we write can be
// read back (50 texts escaped at four bytes a byte stay below the file limit).
inline constexpr std::size_t max_state_file_size = 4u << 20;
inline constexpr std::size_t max_kept_register_length = 16u << 10;

struct SavedState {
  std::string precision = "9";
  int form = 0;                                                      // 0 scientific, 1 engineering
  std::array<std::optional<std::string>, register_count> registers;  // index 0 is register 1
  std::string key_set;                                               // empty: the default set
  std::vector<shell::Place> places;                                  // newest first
};

// Registers longer than max_kept_register_length are left out.
std::string format_state(const SavedState& saved);

struct ParsedState {
  SavedState saved;        // the items that read well; the others keep their start values
  std::string damage;      // empty when the whole file read well; else its first fault
  bool untrusted = false;  // not a state file of this version: nothing in it is used
};
ParsedState parse_state(std::string_view text);

std::string escape_text(std::string_view text);
std::optional<std::string> unescape_text(std::string_view text);

}  // namespace macro
