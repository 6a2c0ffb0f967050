/*
 * Builds the fixture the console tests run on and lets them act as its user. A Folder comes first,
 * so that the macros lie in the current directory when the program looks for them; Tovalin6 then
 * runs the real program and reaches the console's input and output windows through the handle in
 * the shared console_state. Keys and answers go in as window input, and results are read back as
 * the lines the output window holds.
 */
#include "tests/console/support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/programs.h"
#include "console/state.h"
#include "macro/runner.h"
#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "platform/pm/textview.h"
#include "platform/rexxio/rexxio.h"

namespace console_test {

using namespace os2;

namespace {

// Small macros that say what they were given. DATATYPE.CAL answers as the
// shipped one does for whole numbers.
// clang-format off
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
// clang-format on

HWND console_client() { return WinWindowFromID(console::console_state.console_window.load(), FID_CLIENT); }

}  // namespace

// A test that needs another macro writes the same file name again after this.
Folder::Folder() : WorkFolder("tovalin-console") {
  for (const auto& [file, text] : standard_macros) write(file, text);
}

namespace {

// Without this condition settle() would wait for a run that cannot end before answer() is called,
// as after press("P2").
test_support::RunningProgram::Options settling_at_reads() {
  test_support::RunningProgram::Options options;
  options.idle_when = rexxio::read_waiting;
  return options;
}

}  // namespace

Tovalin6::Tovalin6() : RunningProgram(console::tovalin6_program, settling_at_reads()) {}

bool Tovalin6::waiting_for_input() const { return rexxio::read_waiting(); }

void Tovalin6::answer(std::string_view line) {
  const HWND input = WinWindowFromID(console_client(), rexxio::input_id);
  // A failed ASSERT leaves only this function, so Enter is not sent but the calling test goes on.
  ASSERT_TRUE(pm::type_text(input, line));
  pm::input_char(input, KC_CHAR | KC_VIRTUALKEY, '\r', VK_NEWLINE);
  // Returns when the run has ended or its next read waits, so a caller can answer several pauses
  // in a loop.
  settle();
}

HWND Tovalin6::console_frame() const { return console::console_state.console_window.load(); }

std::vector<std::string> Tovalin6::console_lines() const {
  return pm::text_view_lines(WinWindowFromID(console_client(), rexxio::output_id));
}

std::vector<std::string> Tovalin6::new_console_lines() {
  std::vector<std::string> all = console_lines();
  // Goes by position: with 4 lines seen and 7 now there, the last 3 are returned. This needs a
  // history that has dropped nothing from its front, so tests that overflow it use
  // console_lines(). The min keeps the start within the vector if fewer lines are there than
  // before.
  std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())),
                                 all.end());
  seen_ = all.size();
  return fresh;
}

// Built on each call because the runner's thread number is known only at run time.
std::string start_notice() {
  return "--- run started (thread " + std::to_string(macro::runner_thread_id()) + ") ---";
}

}  // namespace console_test
