// What a key is in one program: the key-layout table that the one macro core
// reads, so that tovalin4 and tovalin6 differ only in data. The same id means
// different keys in different programs (276 is "-" in tovalin4 and the trace
// switch in tovalin6).
//
// Not here: what a key class does (dispatch.cpp) or what a macro gets
// (macro_table.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "platform/pm/pm.h"
#include "resources/controls.h"

namespace macro {

enum class KeyClass : unsigned char {
  none,   // no action, no alarm (tovalin6: P5 to P8, H)
  digit,  // 0 to 9, ids 257 to 266 in every program
  entry,  // '.', '+/-', Exp
  equals,
  operator_key,
  program,
  memory,
  clear,
  precision,  // P
  halt,       // H (tovalin6): halts the macro that runs; nothing otherwise
  backspace,  // the Backspace command: no control, the keyboard only
  key_set,    // Set: the next key set (set_switch.h)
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

// A row of a program's key table, its id taken from the control table
// (resources/controls.h), the one place ids are written.
constexpr KeySpec key(std::string_view name, resources::controls::Program program, KeyClass kind,
                      int macro = no_macro, bool editable = false) {
  return {resources::controls::id_of(name, program), kind, macro, editable};
}

// The keys every macro keypad has, under the same ids: digits, "=", "C", the
// entry keys and "P". All of them come before the keys that differ.
constexpr std::array<KeySpec, 16> common_keys_of(resources::controls::Program p) {
  using K = KeyClass;
  return {key("0", p, K::digit), key("1", p, K::digit),   key("2", p, K::digit),   key("3", p, K::digit),
          key("4", p, K::digit), key("5", p, K::digit),   key("6", p, K::digit),   key("7", p, K::digit),
          key("8", p, K::digit), key("9", p, K::digit),   key("=", p, K::equals),  key("C", p, K::clear),
          key(".", p, K::entry), key("+/-", p, K::entry), key("Exp", p, K::entry), key("P", p, K::precision)};
}
inline constexpr std::array<KeySpec, 16> common_keys = common_keys_of(resources::controls::tovalin4);
static_assert(std::ranges::equal(common_keys, common_keys_of(resources::controls::tovalin6),
                                 [](const KeySpec& a, const KeySpec& b) { return a.id == b.id; }));

// A program's whole key table: the common keys, then its own (ids above 273).
template <std::size_t N>
constexpr std::array<KeySpec, std::size(common_keys) + N> with_common_keys(const KeySpec (&own)[N]) {
  std::array<KeySpec, std::size(common_keys) + N> all{};
  std::ranges::copy(common_keys, all.begin());
  std::ranges::copy(own, all.begin() + std::size(common_keys));
  return all;
}

// Every program has it; no key carries it, so no layout lists it.
inline constexpr KeySpec backspace_key{resources::controls::backspace_command, KeyClass::backspace, no_macro,
                                       false};

// The row of `id` (backspace_key for its command), or nullptr for an id the
// layout does not know.
const KeySpec* find_key(const KeyLayout& layout, os2::USHORT id);

}  // namespace macro
