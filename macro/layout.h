// What a key is in one program: the key-layout table that the one macro core
// reads, so that tovalin4 and tovalin6 differ only in data. The same id means
// different keys in different programs (276 is "-" in tovalin4 and the trace
// switch in tovalin6).
//
// Not here: what a key class does (dispatch.cpp) or what a macro gets
// (macro_table.h).
#pragma once

#include <span>

#include "platform/pm/pm.h"

namespace macro {

enum class KeyClass : unsigned char {
  none,       // no action, no alarm (tovalin6: P5 to P8, H)
  digit,      // 0 to 9, ids 257 to 266 in every program
  entry,      // '.', '+/-', Exp
  equals,
  operator_key,
  program,
  memory,
  clear,
  precision,  // P
};

inline constexpr int no_macro = -1;

struct KeySpec {
  os2::USHORT id;
  KeyClass kind;
  int macro;      // macro table index, or no_macro
  bool editable;  // BUTTON is installed on it
};

struct KeyLayout {
  std::span<const KeySpec> keys;  // in ascending id order
  os2::USHORT scientific_box;
  os2::USHORT trace_switch;  // 0 when the program has none
};

// The row of `id`, or nullptr for an id the layout does not know.
const KeySpec* find_key(const KeyLayout& layout, os2::USHORT id);

}  // namespace macro
