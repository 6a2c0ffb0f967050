// The whole-number engine of tovalin and tovalin2: one program-wide state
// record and the plain procedures that change it. It works in the manner of a
// pocket calculator: an operator key applies the operator pressed before it
// to the accumulator and the digits typed since, then waits as the pending
// operator itself ("1 + 2 +" shows 3 at the second "+"). The engine takes key
// ids and digits; it never touches a window: the window procedure
// (calculator.cpp) shows the display text and sounds the alarm.
#pragma once

#include <cstdint>

#include "platform/os2/types.h"
#include "resources/controls.h"

namespace integer {

// Key ids of tovalin and tovalin2, from the control table; both programs
// share them, and tovalin2 adds P1 and P2.
namespace key {
using resources::controls::id_of;
constexpr auto p2 = resources::controls::tovalin2;
inline constexpr os2::USHORT digit_0 = id_of("0", p2);  // "0" to "9" in a row
inline constexpr os2::USHORT digit_9 = id_of("9", p2);
static_assert(digit_9 - digit_0 == 9);
inline constexpr os2::USHORT display = resources::controls::display_id;
inline constexpr os2::USHORT enter = id_of("Enter", p2);
inline constexpr os2::USHORT multiply = id_of("x", p2);
inline constexpr os2::USHORT subtract = id_of("-", p2);
inline constexpr os2::USHORT add = id_of("+", p2);
inline constexpr os2::USHORT divide = id_of("/", p2);
inline constexpr os2::USHORT clear = id_of("C", p2);
inline constexpr os2::USHORT program_1 = id_of("P1", p2);  // tovalin2 only
inline constexpr os2::USHORT program_2 = id_of("P2", p2);
static_assert(id_of("x", resources::controls::tovalin) == multiply &&
              id_of("C", resources::controls::tovalin) == clear);
inline constexpr os2::USHORT backspace =
    resources::controls::backspace_command;  // no control: the keyboard's
}  // namespace key

inline constexpr int display_size = 20;  // with its terminating zero
inline constexpr int entry_limit = 8;    // digits

// While digits are typed the display text holds exactly them and the entry
// length counts them; otherwise the entry length is 0 and the display text is
// the accumulator in decimal. Every operator key takes the entry, so the two
// never disagree.
struct State {
  std::int32_t accumulator;
  os2::USHORT pending;  // the operator or program key pressed last; 0: none
  char display[display_size];
  std::int32_t entry_length;
};

extern State state;

// Accumulator, pending operator and entry to 0; the display text "0".
void clear();
// Appends a digit to the entry; a ninth digit is ignored.
void add_digit(int digit);
// Backspace: takes back the last digit typed; taking back the only one shows
// the accumulator again, as if no digit had been typed. False (nothing
// changes) when no digit has been typed.
bool take_back_digit();
// The entry as a number (0 when nothing was typed); empties the entry.
std::int32_t take_entry();
// The display text becomes `number` in decimal ("%ld", at most 11 characters).
void show_number(std::int32_t number);
// Applies the pending operator, then makes `key` the pending one. False when
// the operation was refused (division by zero, a result beyond 32 bits, a
// failed program run): the accumulator is then unchanged and the entry has
// been taken all the same.
bool apply_pending(os2::USHORT key);

}  // namespace integer
