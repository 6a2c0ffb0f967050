// Backspace and Delete take back the last character typed into the current
// number, with what it set: after a taken-back '.' or 'E' the key is
// accepted again. Taking back the only character shows 0 (the macro
// calculators) or the accumulator (the pocket ones, whose display shows it
// whenever no digit is typed); with nothing typed the alarm sounds. Each row
// is typed into a program through the keyboard path, with keys clicked
// between.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/keyboard/support.h"

namespace keyboard_test {
namespace {

using namespace os2;

struct Row {
  const char* program;
  const char* keys;  // labels to click; BS and DEL are typed
  const char* display;
  int alarms;
};

void PrintTo(const Row& r, std::ostream* out) { *out << r.program << ": " << r.keys; }

constexpr Stroke backspace_key = vk(VK_BACKSPACE, 0x08);
constexpr Stroke delete_key = vk(VK_DELETE);

// clang-format off
constexpr Row rows[] = {
  {"tovalin4", "1 2 BS", "1", 0},
  {"tovalin4", "1 BS", "0", 0},
  {"tovalin4", "1 BS 5", "5", 0},               // the fresh "0" is replaced, not extended
  {"tovalin4", "BS", "0", 1},
  {"tovalin4", "1 . 5 BS BS .", "1.", 0},        // the decimal-point flag went with the '.'
  {"tovalin4", ". BS", "0", 0},                  // the inserted '0' stays as typed
  {"tovalin4", ". BS BS BS", "0", 1},            // ... and goes next
  {"tovalin4", "1 Exp BS Exp", "1E", 0},         // the exponent flag went with the 'E'
  {"tovalin4", "1 . 5 Exp BS .", "1.5", 1},      // the '.' before stays: a second one is refused
  {"tovalin4", "1 Exp +/- BS +/-", "1E-", 0},    // the sign after 'E' may be typed again
  {"tovalin4", "1 Exp +/- BS BS .", "1.", 0},
  {"tovalin4", "+/- BS", "0", 0},
  {"tovalin4", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 BS 9", "123456789012345679", 1},
  {"tovalin4", "2 + 3 BS 4 =", "6", 0},
  {"tovalin4", "2 + 3 BS =", "2", 0},            // the 0 shown is the operand
  {"tovalin4", "2 + 3 = BS", "5", 1},            // a result is not typed
  {"tovalin4", "2 +", "2", 0},
  {"tovalin4", "2 + BS", "2", 1},                // nor is a number taken by an operator
  {"tovalin4", "5 M+ BS C", "5", 1},             // refused while a register is chosen
  {"tovalin4", "1 2 DEL", "1", 0},
  {"tovalin6", "1 . 5 BS BS BS", "0", 0},
  {"tovalin6", "BS", "0", 1},
  {"tovalin", "1 2 BS", "1", 0},
  {"tovalin", "1 2 DEL", "1", 0},
  {"tovalin", "BS", "0", 1},
  {"tovalin", "5 + 3 BS", "5", 0},               // back to the accumulator
  {"tovalin", "5 + 3 BS 4 Enter", "9", 0},
  {"tovalin", "5 + 3 BS Enter", "5", 0},
  {"tovalin", "2 + 3 Enter BS", "5", 1},
  {"tovalin", "1 2 3 4 5 6 7 8 BS 9", "12345679", 0},
  {"tovalin2", "7 BS BS", "0", 1},
  {"tovalin2", "7 P2 4 BS 2 Enter", "1", 0},
};
// clang-format on

class Backspace : public testing::TestWithParam<Row> {};

TEST_P(Backspace, TakesBackTheLastTypedCharacter) {
  const Row& r = GetParam();
  Folder folder;
  Program program(r.program);
  const int alarms_before = program.alarms();
  std::istringstream keys(r.keys);
  for (std::string key; keys >> key;) {
    if (key == "BS")
      program.type(backspace_key);
    else if (key == "DEL")
      program.type(delete_key);
    else
      program.click(key);
  }
  EXPECT_EQ(program.display(), r.display);
  EXPECT_EQ(program.alarms() - alarms_before, r.alarms);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, Backspace, testing::ValuesIn(rows));

// A Backspace typed while a run is under way waits for it like any key: it
// then takes back what was typed after the run's result came.
TEST(Backspace, WaitsForARunInProgress) {
  Folder folder(Files{{"PLUS.CAL", "do i = 1 to 20000; nop; end; return arg(1) + arg(2)\n"}});
  Program program("tovalin4");
  program.click("2 + 3");
  program.click_only("=");
  program.dispatch_queued();
  program.type_only(ch('7'));
  program.type_only(backspace_key);
  program.type_only(ch('8'));
  program.settle();
  EXPECT_EQ(program.display(), "8");
}

}  // namespace
}  // namespace keyboard_test
