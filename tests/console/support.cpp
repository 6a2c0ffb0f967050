#include "tests/console/support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "console/programs.h"
#include "console/state.h"
#include "macro/runner.h"
#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "platform/pm/textview.h"
#include "platform/rexxio/rexxio.h"
#include "tests/support/state_home.h"

namespace console_test {

using namespace os2;

namespace {

// Small macros that say what they were given. DATATYPE.CAL answers as the
// shipped one does for whole numbers.
constexpr std::pair<std::string_view, std::string_view> standard_macros[] = {
    {"PLUS.CAL", "parse arg a, b\nsay 'adding' a 'and' b\nreturn a + b\n"},
    {"MINUS.CAL", "parse arg a, b\nreturn a - b\n"},
    {"MULTIPLY.CAL", "parse arg a, b\nreturn a * b\n"},
    {"DIVIDE.CAL", "parse arg a, b\nreturn a / b\n"},
    {"INTEGER.CAL", "parse arg a, b\nreturn a % b\n"},
    {"REMAIND.CAL", "parse arg a, b\nreturn a // b\n"},
    {"POWER.CAL", "parse arg a, b\nreturn a ** b\n"},
    {"PROGRAM1.CAL", "say 'one'\nsay 'two'\nreturn arg(1)\n"},
    {"PROGRAM2.CAL", "pull answer\nreturn answer\n"},
    {"PROGRAM3.CAL", "x = 1 / 0\nreturn x\n"},
    {"PROGRAM4.CAL", "'SET 1' arg(1)\nsay 'stored' rc\nreturn arg(1)\n"},
    {"MEMPLUS.CAL", "return\n"},
    {"MEMMINUS.CAL", "return\n"},
    {"MEMSTORE.CAL", "return\n"},
    {"MEMRECAL.CAL", "return\n"},
    {"MEMCLEAR.CAL", "return\n"},
    {"DATATYPE.CAL", "parse arg text, option\nif option = 'Whole' then return datatype(text, 'W')\n"
                     "return datatype(text, 'N')\n"},
};

// Ids of keys whose label the display may also show.
constexpr std::pair<std::string_view, USHORT> key_ids[] = {
    {"0", 257}, {"1", 258}, {"2", 259}, {"3", 260}, {"4", 261}, {"5", 262},
    {"6", 263}, {"7", 264}, {"8", 265}, {"9", 266},
};

HWND console_client() { return WinWindowFromID(console::console_state.console_window.load(), FID_CLIENT); }

}  // namespace

Folder::Folder() : WorkFolder("tovalin-console") {
  for (const auto& [file, text] : standard_macros) write(file, text);
}

Tovalin6::Tovalin6() {
  pm::use_backend(pm::make_headless_backend());
  std::string error;
  test_support::use_fresh_state_home();  // nothing kept by an earlier keypad
  open_ = shell::start_program(console::tovalin6_program, session_, error);
  if (!open_) {
    ADD_FAILURE() << error;
    return;
  }
  client_ = WinWindowFromID(session_.frame, FID_CLIENT);
  settle();
}

Tovalin6::~Tovalin6() {
  close();
  wait_until_quiet();
}

void Tovalin6::close() {
  if (!open_) return;
  open_ = false;
  pm::input_close(session_.frame);
  while (pm::run_until_idle(session_.hab)) {
  }
  shell::end_program(console::tovalin6_program, session_);
}

HWND Tovalin6::control(std::string_view label) const {
  for (const auto& [name, id] : key_ids)
    if (name == label) return WinWindowFromID(client_, id);
  if (label.size() > 1 && label.front() == '#') return WinWindowFromID(client_, std::stoul(std::string(label.substr(1))));
  const HWND found = pm::find_by_text(client_, label);
  if (found == NULLHANDLE) ADD_FAILURE() << "no control \"" << label << "\"";
  return found;
}

std::string Tovalin6::press(std::string_view keys) {
  std::string shown;
  std::istringstream labels{std::string(keys)};
  for (std::string label; labels >> label;) {
    const int before = pm::alarm_count();
    pm::click(control(label), 1);
    settle();
    if (!shown.empty()) shown += ' ';
    shown += display();
    if (pm::alarm_count() != before) shown += '!';
  }
  return shown;
}

bool Tovalin6::waiting_for_input() const { return rexxio::read_waiting(); }

// Threads and the console's read are looked at before the queue, as
// run_until_idle does: a read keeps the runner busy until it is answered.
void Tovalin6::settle() {
  QMSG m{};
  for (;;) {
    while (WinPeekMsg(session_.hab, &m, 0, 0, 0, PM_NOREMOVE) && m.msg != WM_QUIT) {
      WinPeekMsg(session_.hab, &m, 0, 0, 0, PM_REMOVE);
      WinDispatchMsg(session_.hab, &m);
    }
    const bool quiet = dos::threads_quiet();
    const bool waiting = rexxio::read_waiting();
    if (WinPeekMsg(session_.hab, &m, 0, 0, 0, PM_NOREMOVE) && m.msg != WM_QUIT) continue;
    if (quiet || waiting || m.msg == WM_QUIT) return;
    dos::wait_for_thread_change(10);
  }
}

void Tovalin6::answer(std::string_view line) {
  const HWND input = WinWindowFromID(console_client(), rexxio::input_id);
  ASSERT_TRUE(pm::type_text(input, line));
  pm::input_char(input, KC_CHAR | KC_VIRTUALKEY, '\r', VK_NEWLINE);
  settle();
}

std::string Tovalin6::display() const { return pm::text(WinWindowFromID(client_, 267)); }
std::string Tovalin6::label(USHORT id) const { return pm::text(WinWindowFromID(client_, id)); }
HWND Tovalin6::console_frame() const { return console::console_state.console_window.load(); }

std::vector<std::string> Tovalin6::console_lines() const {
  return pm::text_view_lines(WinWindowFromID(console_client(), rexxio::output_id));
}

std::vector<std::string> Tovalin6::new_console_lines() {
  std::vector<std::string> all = console_lines();
  std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end());
  seen_ = all.size();
  return fresh;
}

std::string start_notice() {
  return "--- run started (thread " + std::to_string(macro::runner_thread_id()) + ") ---";
}

void wait_until_quiet() {
  while (!dos::threads_quiet()) dos::wait_for_thread_change(100);
}

}  // namespace console_test
