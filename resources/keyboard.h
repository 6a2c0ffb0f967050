// The keyboard of the four keypads as data: one row per control, by its
// label in the control table (controls.h), with the keys that press it, the
// shortcut its tooltip names and what the tooltip says. From the rows each
// program gets, at compile time, its accelerator table (resource 256), its
// paste keys (resource 257: the entry keys a pasted character names) and its
// tooltips. A row for a control a program lacks is left out for that one.
//
// An empty text leaves the tooltip to the program: a key that runs a macro
// is described by the macro's own header (the macro calculators), so that a
// user who rewrites a macro sees their own words.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/pm/dialog_template.h"
#include "resources/controls.h"
#include "resources/resources.h"

namespace resources::keyboard {

using namespace os2;

inline constexpr USHORT keys_table = keyboard_table;
inline constexpr USHORT paste_table = paste_keys_table;

struct Key {
  USHORT fs = 0;  // AF_*; 0: no key
  USHORT key = 0;
};

constexpr Key ch(char c) { return {AF_CHAR, static_cast<USHORT>(c)}; }
constexpr Key ctrl(char c) { return {AF_CHAR | AF_CONTROL, static_cast<USHORT>(c)}; }
constexpr Key vk(USHORT key) { return {AF_VIRTUALKEY, key}; }
constexpr Key function_key(int n) { return vk(static_cast<USHORT>(VK_F1 + n - 1)); }

struct Row {
  std::string_view control;
  std::array<Key, 3> keys;
  std::string_view shortcut;
  std::string_view pocket_text;  // tovalin, tovalin2
  std::string_view macro_text;   // tovalin4, tovalin6
};

constexpr Key enter_keys[] = {vk(VK_NEWLINE), vk(VK_ENTER), ch('=')};

// clang-format off
inline constexpr Row rows[] = {
  {"0", {ch('0')}, "0", "Types the digit 0.", "Types the digit 0."},
  {"1", {ch('1')}, "1", "Types the digit 1.", "Types the digit 1."},
  {"2", {ch('2')}, "2", "Types the digit 2.", "Types the digit 2."},
  {"3", {ch('3')}, "3", "Types the digit 3.", "Types the digit 3."},
  {"4", {ch('4')}, "4", "Types the digit 4.", "Types the digit 4."},
  {"5", {ch('5')}, "5", "Types the digit 5.", "Types the digit 5."},
  {"6", {ch('6')}, "6", "Types the digit 6.", "Types the digit 6."},
  {"7", {ch('7')}, "7", "Types the digit 7.", "Types the digit 7."},
  {"8", {ch('8')}, "8", "Types the digit 8.", "Types the digit 8."},
  {"9", {ch('9')}, "9", "Types the digit 9.", "Types the digit 9."},
  {"Enter", {enter_keys[0], enter_keys[1], enter_keys[2]}, "Enter or =",
   "Works out the operation waiting: 2 + 3 Enter shows 5.", ""},
  {"=", {enter_keys[0], enter_keys[1], enter_keys[2]}, "Enter or =",
   "", "Works out the operation waiting: 2 + 3 = shows 5."},
  {"x", {ch('*'), ch('x'), ch('X')}, "* or x", "Multiplies the two numbers: 6 x 7 Enter shows 42.", ""},
  {"-", {ch('-')}, "-", "Subtracts the second number from the first: 5 - 3 Enter shows 2.", ""},
  {"+", {ch('+')}, "+", "Adds the two numbers: 2 + 3 Enter shows 5.", ""},
  {"/", {ch('/')}, "/", "Divides and keeps the whole part of the quotient: 7 / 2 Enter shows 3.", ""},
  {"%", {ch('%')}, "%", "", ""},
  {"//", {ch('r'), ch('R')}, "r", "", ""},
  {"**", {ch('^')}, "^", "", ""},
  {"C", {vk(VK_ESC)}, "Esc",
   "Backspace or Delete takes back the last digit typed. This key clears: the display shows 0 and nothing waits.",
   "Backspace or Delete takes back the last character typed. This key clears: the display shows 0 and nothing "
   "waits; while a macro runs, Esc halts it."},
  {".", {ch('.'), ch(',')}, ".", "", "Types the decimal point."},
  {"+/-", {ch('n'), function_key(9)}, "n or F9", "",
   "Types a minus sign: at the start of a number, or after Exp for a negative exponent."},
  {"Exp", {ch('e'), ch('E')}, "e", "", "Types E, which starts the exponent: 1 Exp 3 is 1000."},
  {"P", {ch('p'), ch('P')}, "p", "", "Makes the shown whole number the precision, the digits the macros work with."},
  {"H", {ch('h'), ch('H')}, "h", "", "Halts the macro that is running; it ends as Error."},
  {"P1", {function_key(1)}, "F1",
   "Runs PROGRAM1.TVL on the number before it and the one typed after it; as shipped, a power: 2 P1 10 Enter shows 1024.",
   ""},
  {"P2", {function_key(2)}, "F2",
   "Runs PROGRAM2.TVL on the number before it and the one typed after it; as shipped, the remainder of the division: 7 P2 2 Enter shows 1.",
   ""},
  {"P3", {function_key(3)}, "F3", "", ""},
  {"P4", {function_key(4)}, "F4", "", ""},
  {"P5", {function_key(5)}, "F5", "", "Not in use: does nothing."},
  {"P6", {function_key(6)}, "F6", "", "Not in use: does nothing."},
  {"P7", {function_key(7)}, "F7", "", "Not in use: does nothing."},
  {"P8", {function_key(8)}, "F8", "", "Not in use: does nothing."},
  {"M+", {ctrl('p')}, "Ctrl+P", "", ""},
  {"M-", {ctrl('q')}, "Ctrl+Q", "", ""},
  {"MR", {ctrl('r')}, "Ctrl+R", "", ""},
  {"MS", {ctrl('m')}, "Ctrl+M", "", ""},
  {"MC", {ctrl('l')}, "Ctrl+L", "", ""},
  {"Set", {ch('k'), ch('K')}, "k", "",
   "Switches to the next key set (the folders in sets/): the program keys run that set's macros; the title names it."},
  {"Scientific", {ch('s'), ch('S')}, "s", "",
   "Switches the form of the numbers the macros give between scientific and engineering (exponents in threes)."},
  {"Trace Off", {ch('t'), ch('T')}, "t", "",
   "Switches tracing of the macros on and off; the trace and its questions are in the console."},
  {"Tape", {ctrl('t')}, "Ctrl+T",
   "Opens or closes the tape: every calculation, kept across runs. A double click or Enter on a line puts "
   "its result on the display; Ctrl+C copies the lines selected.",
   "Opens or closes the tape: every calculation with every digit of its result, kept across runs. A double "
   "click or Enter on a line puts its result on the display; Ctrl+C copies the lines selected."},
};

// Keys for commands that no control carries, in every program: the window
// gets the command as it gets a key's. The keypad's Delete is Delete without
// Num Lock.
struct CommandRow {
  USHORT id;
  std::array<Key, 2> keys;
};

inline constexpr CommandRow command_rows[] = {
  {controls::backspace_command, {vk(VK_BACKSPACE), vk(VK_DELETE)}},
};

// What a pasted character may type: the entry keys only; ',' is the decimal
// point too, whatever the locale.
struct PasteRow {
  std::string_view control;
  std::array<char, 2> characters;  // '\0': none
};

inline constexpr PasteRow paste_rows[] = {
  {"0", {'0'}}, {"1", {'1'}}, {"2", {'2'}}, {"3", {'3'}}, {"4", {'4'}},
  {"5", {'5'}}, {"6", {'6'}}, {"7", {'7'}}, {"8", {'8'}}, {"9", {'9'}},
  {".", {'.', ','}}, {"Exp", {'e', 'E'}}, {"+/-", {'-'}},
};
// clang-format on

constexpr USHORT id_in(std::string_view control, controls::Program program) {
  return controls::find(control).ids[program];
}

constexpr std::size_t key_count(controls::Program program) {
  std::size_t n = 0;
  for (const Row& row : rows)
    for (const Key& k : row.keys) n += id_in(row.control, program) != 0 && k.fs != 0;
  for (const CommandRow& row : command_rows)
    for (const Key& k : row.keys) n += k.fs != 0;
  return n;
}

template <controls::Program program>
constexpr auto accelerators() {
  std::array<ACCEL, key_count(program)> table{};
  std::size_t at = 0;
  for (const Row& row : rows) {
    const USHORT id = id_in(row.control, program);
    for (const Key& k : row.keys)
      if (id != 0 && k.fs != 0) table[at++] = ACCEL{k.fs, k.key, id};
  }
  for (const CommandRow& row : command_rows)
    for (const Key& k : row.keys)
      if (k.fs != 0) table[at++] = ACCEL{k.fs, k.key, row.id};
  return table;
}

constexpr std::size_t paste_count(controls::Program program) {
  std::size_t n = 0;
  for (const PasteRow& row : paste_rows)
    for (char c : row.characters) n += id_in(row.control, program) != 0 && c != '\0';
  return n;
}

template <controls::Program program>
constexpr auto paste_keys() {
  std::array<ACCEL, paste_count(program)> table{};
  std::size_t at = 0;
  for (const PasteRow& row : paste_rows) {
    const USHORT id = id_in(row.control, program);
    for (char c : row.characters)
      if (id != 0 && c != '\0') table[at++] = ACCEL{AF_CHAR, static_cast<USHORT>(c), id};
  }
  return table;
}

constexpr std::size_t tooltip_count(controls::Program program) {
  std::size_t n = 0;
  for (const Row& row : rows) n += id_in(row.control, program) != 0;
  return n;
}

constexpr bool macro_program(controls::Program program) {
  return program == controls::tovalin4 || program == controls::tovalin6;
}

template <controls::Program program>
constexpr auto tooltips() {
  std::array<ControlTooltip, tooltip_count(program)> table{};
  std::size_t at = 0;
  for (const Row& row : rows) {
    const USHORT id = id_in(row.control, program);
    if (id != 0)
      table[at++] =
          ControlTooltip{id, macro_program(program) ? row.macro_text : row.pocket_text, row.shortcut};
  }
  return table;
}

}  // namespace resources::keyboard
