// tovalin6: a macro that recurses without end is halted; the console shows
// one line that names it, not the interpreter's traceback of every level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/programs.h"
#include "console/state.h"
#include "platform/pm/textview.h"
#include "platform/rexxio/rexxio.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

TEST(ConsoleRecursion, IsOneLineInTheConsole) {
  if (signals_held_back) GTEST_SKIP() << "a late halt under ThreadSanitizer";
  // Enough for a sanitizer's heap to reach the stack guard first.
  setenv("TOVALIN_MEMORY_MB", "1024", 1);
  Folder folder;
  folder.write("PROGRAM1.CAL", "say 'deep'\ncall f\nf: call f\n");
  Keypad keypad(folder, console::tovalin6_program);
  ASSERT_TRUE(keypad.started());
  keypad.click("P1");
  keypad.settle();
  EXPECT_EQ(keypad.display(), "Error");
  const os2::HWND console = os2::WinWindowFromID(
      os2::WinWindowFromID(console::console_state.console_window.load(), os2::FID_CLIENT), rexxio::output_id);
  std::vector<std::string> lines;
  for (const std::string& line : pm::text_view_lines(console))
    if (!line.empty()) lines.push_back(line);
  // The run's start and end, its SAY and the line: no traceback.
  EXPECT_LT(lines.size(), 5u) << testing::PrintToString(lines);
  int named = 0;
  for (const std::string& line : lines)
    named += line == "PROGRAM1.CAL recursed too deeply and was halted; the run failed";
  EXPECT_EQ(named, 1) << testing::PrintToString(lines);
  for (const char* key : {"C", "2", "+", "3", "="}) keypad.click(key);
  keypad.settle();
  EXPECT_EQ(keypad.display(), "5");
  EXPECT_TRUE(keypad.close());
}

}  // namespace
}  // namespace faults
