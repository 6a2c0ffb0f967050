/*
 * Turns lists of macro sources and strings of key labels into files in a work folder and clicks on
 * a running tovalin4. A test makes the Folder first and the Keypad second, so the files are in
 * place before the program starts. The keypad methods here post their clicks and then settle, so a
 * test can read the display as soon as they return.
 */
#include "tests/macro/support.h"

#include <sstream>

#include "macro/programs.h"

namespace macro_test {

// Small macros whose results show what they were given. Outputs carry no
// blanks, so a test can list the displays after each key separated by blanks.
const Macros& standard_macros() {
  // clang-format off
  static const Macros macros = {
      {"PLUS.CAL",
       "/* adds */\nparse arg a, b\nnumeric digits CalcPrecision()\n"
       "if datatype(a, 'N') & datatype(b, 'N') then return a + b\nreturn '[' || a || '+' || b || ']'\n"},
      {"MINUS.CAL", "parse arg a, b\nif datatype(a, 'N') & datatype(b, 'N') then return a - b\nreturn '[' || a || '-' || b || ']'\n"},
      {"MULTIPLY.CAL", "return left(CalcForm(), 3) || CalcPrecision()\n"},
      {"DIVIDE.CAL", "parse arg a, b\nif b = 0 then return 'Error'\nreturn a / b\n"},
      {"INTEGER.CAL", "a = 1\nreturn\n"},         // no value
      {"POWER.CAL", "say 'never'\nreturn (1 +\n"},  // refused by the interpreter
      // REMAIND.CAL is missing.
      {"PROGRAM1.CAL", "return 'p' || arg(1) || ',' || arg(2)\n"},
      {"PROGRAM2.CAL", "return '12345678901234567890'\n"},
      {"PROGRAM3.CAL", "return '123456789012345678901'\n"},
      {"PROGRAM4.CAL", "do i = 1 to 20000\nend\nreturn arg(1) * 2\n"},
      {"MEMPLUS.CAL", "parse arg r, v\n'GET' r 'old'\n'SET' r old + v\n'DISPLAY' old + v\n"},
      {"MEMMINUS.CAL", "'DISPLAY' arg() || ':' || arg(1) || ':' || arg(2)\n"},
      {"MEMSTORE.CAL", "parse arg r, v\n'SET' r v\nif rc <> 0 then 'DISPLAY failed'rc\n"},
      {"MEMRECAL.CAL", "parse arg r\n'GET' r 'v'\nif rc = 0 then 'DISPLAY' v\nelse 'DISPLAY failed'rc\n"},
      {"MEMCLEAR.CAL", "'DISPLAY' arg() || ':' || arg(1) || ':' || arg(2, 'E')\n"},
      {"DATATYPE.CAL",
       "parse arg text, option\n"
       "if option = 'Whole' then return datatype(text, 'W') & text >= 1 & text <= 99\n"
       "return datatype(text, 'N')\n"},
  };
  // clang-format on
  return macros;
}

Folder::Folder(const Macros& macros) : WorkFolder("tovalin-macro") {
  for (const auto& [file, text] : macros) write(file, text);
}

Keypad::Keypad() : RunningProgram(macro::tovalin4_program) {}

void Keypad::press_at_once(std::string_view keys, int button) {
  std::istringstream labels{std::string(keys)};
  // Splitting at blanks turns "P4 P4 5" into three clicks; an empty string posts none and goes
  // straight to settling.
  for (std::string label; labels >> label;) post_click(label, button);
  // Settling comes once, after the loop: settling after each label would finish the first run
  // before the next click arrived, and no key would be held back.
  settle();
}

void Keypad::right_click(std::string_view label) {
  post_click(label, 2);
  settle();
}

}  // namespace macro_test
