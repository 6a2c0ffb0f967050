// Key dispatch and completion on the real keypad, through the real
// interpreter, with the fixture macros of support.cpp: whole key sequences
// and what the display shows after each key ("!" marks the alarm). Every run
// a key starts has completed before the display is read.
#include <gtest/gtest.h>

#include "tests/macro/support.h"

namespace macro_test {
namespace {

const KeyCase cases[] = {
    // The pending operator runs when the next operator key comes.
    {"2 + 3 =", "2 2 3 5"},
    {"2 + 3 + 4 =", "2 2 3 5 4 9"},
    {"7 =", "7 7"},
    // Nothing typed since the last operator: the second operand is empty.
    {"2 + x", "2 2 [2+]"},
    // A loaded result is the entry too.
    {"2 + 3 + x", "2 2 3 5 10"},
    {"1 . 5 + 2 . 5 =", "1 1. 1.5 1.5 2 2. 2.5 4.0"},
    // An operator after '=' works on the number shown.
    {"2 = + 3 =", "2 2 2 3 5"},
    // Program keys run on the shown value, as both arguments.
    {"4 P1", "4 p4,4"},
    {"2 = P1", "2 2 p2,2"},
    // A program key pressed while an operator is pending runs on its result.
    {"5 + 3 P1", "5 5 3 p8,8"},
    // "Error" drops the pending operator and the chained program key.
    {"8 / 0 P1 + 1 =", "8 8 0 Error Error 1 [Error+1]"},
    // No value, a missing file and a refused source all answer "Error".
    {"6 % 2 =", "6 6 2 Error"},
    {"6 // 4 =", "6 6 4 Error"},
    {"6 ** 4 =", "6 6 4 Error"},
    // C clears the pending operator.
    {"2 + 3 C =", "2 2 3 0 0"},
    // Memory keys: two register digits, then the run; the macros reach the
    // registers through SET and GET and show through DISPLAY.
    {"4 2 MS 0 7 C MR 0 7", "4 42 42 42 42 0 0 0 42"},
    {"5 M+ 1 2 M+ 1 2 MR 1 2", "5 5 5 5 5 5 10 10 10 10"},
    // MR and MC pass the register number alone.
    {"9 M- 1 2 MC 0 7", "9 9 9 2:12:9 2:12:9 2:12:9 1:07:0"},
    // During register selection only digits and C are taken.
    {"4 MS . = + P 0 7 MR 0 7", "4 4 4! 4! 4! 4! 4 4 4 4 4"},
    {"3 MS 1 C MR 0 1", "3 3 3 3 3 3 0"},
    {"MR 0 0", "0 0 failed2"},
    {"MS 5 1", "0 0 failed2"},
    // SET runs the number check nested in the memory macro; a refused value
    // keeps the register as it was.
    {"P3 MS 0 1 MR 0 1", "Error Error Error failed4 failed4 failed4 0"},
    // P sets the precision the macros read and shows the accumulator again;
    // it refuses what the number check does not accept as whole.
    {"x =", "0 SCI9"},
    {"1 2 P x =", "1 12 0 0 SCI12"},
    {"1 2 P C x =", "1 12 0 0 0 SCI12"},
    {"1 . 5 P", "1 1. 1.5 1.5!"},
    {"1 0 0 P", "1 10 100 100!"},
    {"Scientific x =", "0 0 ENG9"},
    // The results of the runner: 20 characters fit, 21 do not.
    {"P2", "12345678901234567890"},
    {"P3", "Error"},
};

INSTANTIATE_TEST_SUITE_P(Dispatch, KeySequence, ::testing::ValuesIn(cases));

TEST(ScientificBox, NamesTheFormInForce) {
  Folder folder(standard_macros());
  Keypad keypad;
  EXPECT_EQ(keypad.label(274), "Scientific");
  keypad.press("Scientific");
  EXPECT_EQ(keypad.label(274), "Engineering");
  EXPECT_EQ(keypad.press("Engineering x ="), "0 0 SCI9");
  EXPECT_EQ(keypad.label(274), "Scientific");
}

TEST(RightClick, OnOtherControlsDoesNothing) {
  Folder folder(standard_macros());
  Keypad keypad;
  const int before = keypad.alarms();
  for (const char* label : {"7", "=", "C", "P", "Exp", ".", "+/-", "display", "Scientific"})
    keypad.right_click(label);
  EXPECT_EQ(keypad.alarms(), before);
  EXPECT_EQ(keypad.display(), "0");
  EXPECT_EQ(keypad.label(274), "Scientific");
}

}  // namespace
}  // namespace macro_test

namespace macro_test {
namespace {

// The check's real result decides even when it is too long for its buffer;
// a whole number too long for the precision text is refused, never cut.
TEST(PrecisionKey, TakesTheCheckByItsResultAndRefusesTooLongNumbers) {
  Folder folder(standard_macros());
  folder.write("DATATYPE.CAL", "return '1' || copies('x', 30)\n");
  Keypad keypad;
  EXPECT_EQ(keypad.press("1 2 P x ="), "1 12 0 0 SCI12");
  EXPECT_EQ(keypad.press("P2 P x ="),
            "12345678901234567890 12345678901234567890! 12345678901234567890 SCI12");
}

}  // namespace
}  // namespace macro_test
