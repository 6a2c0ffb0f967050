// The 50 memory registers the macros store numbers in through "SET" and read
// through "GET". Each slot is empty or holds its own copy of a text that
// passed the number check. Touched by the command handler during runs and by
// the calculator window at set-up and tear-down; never both at once. The
// thread that keeps the state file copies them meanwhile, under a lock that
// each store holds only to swap a slot.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace macro {

inline constexpr long register_count = 50;

bool register_number_valid(long number);
// Replaces the slot's text. If no storage can be had for the copy the slot is
// left empty. The state file is told (persistence.h).
void store_register(long number, std::string_view text);
// The slot's text, or "0" for an empty slot.
std::string_view register_text(long number);
void clear_registers();

using RegisterCopies = std::array<std::optional<std::string>, register_count>;  // index 0 is register 1
// All 50 as they are now, taken under the lock: for any thread.
RegisterCopies copy_registers();

}  // namespace macro
