// The runner: results in the accumulator, keys held back while a run is
// pending, and closing the window while a run is still in progress.
#include <gtest/gtest.h>

#include <string>

#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "tests/macro/support.h"

namespace macro_test {
namespace {

using namespace os2;

TEST(Runner, TwentyCharactersFitTheAccumulator) {
  Folder folder(standard_macros());
  Keypad keypad;
  keypad.press("P2");
  EXPECT_EQ(macro::state.accumulator.strlength, 20u);
  EXPECT_EQ(std::string(macro::state.accumulator_buffer), "12345678901234567890");
  keypad.press("P3");
  EXPECT_EQ(macro::state.accumulator.strlength, 5u);
  EXPECT_EQ(std::string(macro::state.accumulator_buffer), "Error");
}

TEST(Runner, KeysDuringARunAreHandledInOrderAfterIt) {
  Folder folder(standard_macros());
  Keypad keypad;
  keypad.press("3");
  // All clicks arrive before the first run has completed.
  keypad.press_at_once("P4 P4 5 + 1 =");
  EXPECT_EQ(keypad.display(), "6");
  EXPECT_EQ(keypad.press("C 3"), "0 3");
  keypad.press_at_once("P4 P4");
  EXPECT_EQ(keypad.display(), "12");
}

TEST(Runner, TypeAheadIsBounded) {
  Folder folder(standard_macros());
  Keypad keypad;
  const int before = keypad.alarms();
  std::string keys = "P4";
  for (int i = 0; i < 40; ++i) keys += " C";
  keypad.press_at_once(keys);
  EXPECT_EQ(keypad.alarms() - before, 8);
  EXPECT_EQ(keypad.display(), "0");
  EXPECT_EQ(keypad.press("2 + 3 ="), "2 2 3 5");
}

// One run at a time: while one is pending a second is refused and the first
// one's request stays; its completion ends it whether it went well or failed
// (a halted run: tests/faults/check_halt_test.cpp, tests/keyboard/halt_test.cpp).
TEST(Runner, APendingRunRefusesASecondUntilItsCompletion) {
  struct Case {
    const char* end;
    const char* shown;
  };
  for (const Case& c : {Case{"return 7", "7"}, Case{"return", "Error"}, Case{"call nowhere", "Error"}}) {
    SCOPED_TRACE(c.end);
    Folder folder(standard_macros());
    folder.write("PROGRAM4.CAL", std::string("do until stream('go', 'c', 'query exists') <> ''\nend\n") + c.end + "\n");
    Keypad keypad;
    keypad.click("P4");
    keypad.dispatch_queued();
    ASSERT_TRUE(macro::state.run_pending);
    const macro::RunRequest first = macro::run_request();
    EXPECT_EQ(first.target, macro::result_target());  // its answer goes to the accumulator
    EXPECT_FALSE(macro::begin_run());
    char one[] = "1";
    EXPECT_EQ(macro::queue_run(0, RXSTRING{1, one}, nullptr, nullptr, macro::UM_MEMORY_DONE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(macro::run_request().macro, first.macro);
    EXPECT_EQ(macro::run_request().completion, first.completion);
    folder.write("go", "");
    keypad.settle();
    EXPECT_FALSE(macro::state.run_pending);
    EXPECT_EQ(keypad.display(), c.shown);
    EXPECT_EQ(keypad.press("C 2 + 3 ="), "0 2 2 3 5");
  }
}

TEST(Runner, CloseDuringARunFreesNothingItUses) {
  Folder folder(standard_macros());
  // Runs until the test lets it go, then still uses the registers and the
  // number check.
  folder.write("PROGRAM4.CAL",
               "do until stream('go', 'c', 'query exists') <> ''\nend\n'SET 1 5'\nreturn rc\n");
  Keypad keypad;
  WinPostMsg(keypad.client(), WM_COMMAND, MPFROMSHORT(285), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
  EXPECT_TRUE(keypad.close());
  EXPECT_FALSE(dos::threads_quiet());
  EXPECT_NE(macro::macro_images[10].instore[0].strptr, nullptr);
  EXPECT_NE(macro::macro_images[macro::number_check_macro].instore[0].strptr, nullptr);  // made at its SET
  folder.write("go", "");
  wait_until_quiet();
  EXPECT_EQ(std::string(macro::state.accumulator_buffer), "0");
}

}  // namespace
}  // namespace macro_test
