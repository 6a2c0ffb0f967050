#include "tests/macro/support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "macro/programs.h"
#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "tests/support/state_home.h"

namespace macro_test {

using namespace os2;

// Small macros whose results show what they were given. Outputs carry no
// blanks, so a test can list the displays after each key separated by blanks.
const Macros& standard_macros() {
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
  return macros;
}

Folder::Folder(const Macros& macros) : WorkFolder("tovalin-macro") {
  for (const auto& [file, text] : macros) write(file, text);
}

Keypad::Keypad() {
  pm::use_backend(pm::make_headless_backend());
  std::string error;
  test_support::use_fresh_state_home();  // nothing kept by an earlier keypad
  open_ = shell::start_program(macro::tovalin4_program, session_, error);
  if (!open_) {
    ADD_FAILURE() << error;
    return;
  }
  client_ = WinWindowFromID(session_.frame, FID_CLIENT);
  settle();
}

Keypad::~Keypad() {
  if (open_) close();
  if (session_.hab != 0) shell::end_program(macro::tovalin4_program, session_);
  wait_until_quiet();
}

namespace {

// Keys by id: the display's text may equal a key's label ("0").
struct KeyId {
  std::string_view label;
  USHORT id;
};
constexpr KeyId tovalin4_keys[] = {
    {"0", 257},  {"1", 258},  {"2", 259},  {"3", 260},   {"4", 261},   {"5", 262},  {"6", 263},
    {"7", 264},  {"8", 265},  {"9", 266},  {"=", 268},   {"C", 269},   {".", 270},  {"+/-", 271},
    {"Exp", 272}, {"P", 273}, {"x", 275},  {"-", 276},   {"+", 277},   {"/", 278},  {"%", 279},
    {"//", 280}, {"**", 281}, {"P1", 282}, {"P2", 283},  {"P3", 284},  {"P4", 285}, {"M+", 286},
    {"M-", 287}, {"MS", 288}, {"MR", 289}, {"MC", 290},  {"display", 267},
};

}  // namespace

HWND Keypad::control(std::string_view label) const {
  for (const KeyId& key : tovalin4_keys)
    if (key.label == label) return WinWindowFromID(client_, key.id);
  const HWND found = pm::find_by_text(client_, label);
  if (found == NULLHANDLE) ADD_FAILURE() << "no control \"" << label << "\"";
  return found;
}

std::string Keypad::press(std::string_view keys) {
  std::string shown;
  std::istringstream labels{std::string(keys)};
  for (std::string label; labels >> label;) {
    const int before = alarms();
    pm::click(control(label), 1);
    settle();
    if (!shown.empty()) shown += ' ';
    shown += display();
    if (alarms() != before) shown += '!';
  }
  return shown;
}

void Keypad::press_at_once(std::string_view keys, int button) {
  std::istringstream labels{std::string(keys)};
  for (std::string label; labels >> label;) pm::click(control(label), button);
  settle();
}

void Keypad::right_click(std::string_view label) {
  pm::click(control(label), 2);
  settle();
}

void Keypad::click(std::string_view label, int button) { pm::click(control(label), button); }

void Keypad::dispatch_queued() {
  QMSG message{};
  while (WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) && message.msg != WM_QUIT) {
    WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_REMOVE);
    WinDispatchMsg(session_.hab, &message);
  }
}

std::string Keypad::display() const { return pm::text(WinWindowFromID(client_, 267)); }
std::string Keypad::label(USHORT id) const { return pm::text(WinWindowFromID(client_, id)); }
int Keypad::alarms() const { return pm::alarm_count(); }
void Keypad::settle() { pm::run_until_idle(session_.hab); }

bool Keypad::close() {
  if (!open_) return true;
  open_ = false;
  pm::input_close(session_.frame);
  for (int rounds = 0; rounds < 1000; ++rounds)
    if (!pm::run_until_idle(session_.hab)) return true;
  return false;
}

void wait_until_quiet() {
  while (!dos::threads_quiet()) dos::wait_for_thread_change(100);
}

}  // namespace macro_test
