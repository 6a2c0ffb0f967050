// The 50 memory registers the macros store numbers in through "SET" and read
// through "GET". Each slot is empty or holds its own copy of a text that
// passed the number check. Touched by the command handler during runs and by
// the calculator window at set-up and tear-down; never both at once.
#pragma once

#include <string_view>

namespace macro {

inline constexpr long register_count = 50;

bool register_number_valid(long number);
// Replaces the slot's text. If no storage can be had for the copy the slot is
// left empty.
void store_register(long number, std::string_view text);
// The slot's text, or "0" for an empty slot.
std::string_view register_text(long number);
void clear_registers();

}  // namespace macro
