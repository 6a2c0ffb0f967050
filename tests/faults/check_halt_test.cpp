// The P key's number check runs beside the keypad: a check that never ends
// holds the keys as a run does, and Escape halts it; the P then sounds the
// alarm, the precision stays, and the keypad goes on.
#include <gtest/gtest.h>

#include "macro/programs.h"
#include "macro/state.h"
#include "platform/pm/headless.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

TEST(NumberCheck, ALoopingCheckOfPIsHaltedByEscape) {
  if (signals_held_back) GTEST_SKIP() << "a halt cannot reach a looping macro under ThreadSanitizer";
  Folder folder;
  folder.write("DATATYPE.CAL",
               "parse arg text\nif text = 12 then do forever; nop; end\nreturn datatype(text, 'W')\n");
  folder.write("PROGRAM2.CAL", "return CalcPrecision()\n");
  Keypad keypad(folder, macro::tovalin4_program);
  ASSERT_TRUE(keypad.started());
  for (const char* key : {"1", "2", "P"}) keypad.click(key);
  keypad.dispatch();
  EXPECT_TRUE(macro::state.run_pending);  // the check holds the keys
  keypad.click("7");                      // held back, then dropped by the halt
  keypad.dispatch();
  const int alarms = pm::alarm_count();
  keypad.escape();
  keypad.settle();
  EXPECT_FALSE(macro::state.run_pending);
  EXPECT_EQ(pm::alarm_count(), alarms + 1);
  EXPECT_EQ(keypad.display(), "12");
  for (const char* key : {"C", "P2"}) keypad.click(key);
  keypad.settle();
  EXPECT_EQ(keypad.display(), "9");  // the precision stayed
  for (const char* key : {"C", "2", "+", "3", "="}) keypad.click(key);
  keypad.settle();
  EXPECT_EQ(keypad.display(), "5");
  // A check that ends sets the precision as before.
  for (const char* key : {"C", "1", "5", "P", "P2"}) keypad.click(key);
  keypad.settle();
  EXPECT_EQ(keypad.display(), "15");
  EXPECT_TRUE(keypad.close());
}

}  // namespace
}  // namespace faults
