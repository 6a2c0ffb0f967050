// The five memory macros, run alone against the calculator's own commands:
// what they store with SET, fetch with GET and show with DISPLAY, and the
// clear "Error" they show when the calculator refuses a command.
#include "tests/macros/calculator.h"

#include <gtest/gtest.h>

namespace macro_test {
namespace {

// Drives the memory macros with a register and an operand, and reads the outcome from the stub's
// registers, display text and command log, not from what run_macro returns. That state outlives a
// macro run, so the steps within a test build on each other and the state has to be reset between
// tests.
class Memory : public testing::Test {
 protected:
  void SetUp() override { reset_calculator(); }
};

TEST_F(Memory, StoreAddSubtractRecallClear) {
  run_macro("MEMSTORE.CAL", {"07", "12.5"});
  EXPECT_EQ(slot(7), "12.5");
  EXPECT_EQ(display(), "0") << "storing leaves the display alone";
  run_macro("MEMPLUS.CAL", {"07", "2.5"});
  EXPECT_EQ(slot(7), "15");
  run_macro("MEMMINUS.CAL", {"07", "20"});
  EXPECT_EQ(slot(7), "-5");
  EXPECT_EQ(display(), "0");
  run_macro("MEMRECAL.CAL", {"07"});
  EXPECT_EQ(display(), "-5");
  run_macro("MEMCLEAR.CAL", {"07"});
  EXPECT_EQ(slot(7), "0");
  // The whole log is compared, so an extra, missing or reordered command fails. Adding and
  // subtracting fetch before they store, recalling sends RESULT after DISPLAY, and clearing stores
  // 0 without a fetch.
  EXPECT_EQ(answers(), (std::vector<std::string>{"SET 07 12.5 -> 0", "GET 07 value -> 0", "SET 07 15 -> 0",
                                                 "GET 07 value -> 0", "SET 07 -5 -> 0", "GET 07 value -> 0",
                                                 "DISPLAY -5 -> 0", "RESULT -5 -> 0", "SET 07 0 -> 0"}));
}

TEST_F(Memory, EmptyRegisterCountsAsZero) {
  run_macro("MEMMINUS.CAL", {"50", "4"});
  EXPECT_EQ(slot(50), "-4");
  run_macro("MEMRECAL.CAL", {"01"});
  EXPECT_EQ(display(), "0");
}

TEST_F(Memory, SumsAtThePrecisionInTheFormChosen) {
  set_precision("20");
  run_macro("MEMSTORE.CAL", {"02", "1"});
  // At 9 digits this addend would be rounded away and leave 1, so the sum depends on the raised
  // precision.
  run_macro("MEMPLUS.CAL", {"02", "0.0000000000000000001"});
  EXPECT_EQ(slot(2), "1.0000000000000000001");
  set_precision("9");
  set_engineering(true);
  run_macro("MEMPLUS.CAL", {"03", "12345678901"});
  EXPECT_EQ(slot(3), "12.3456789E+9");
}

TEST_F(Memory, RecallRoundsALongNumberToFit) {
  put(9, "-1234567890123456789012345");
  run_macro("MEMRECAL.CAL", {"09"});
  // The 25 digits are rounded to 14, because sign, point, 14 digits and "E+24" make exactly 20
  // characters. The default precision of 9 does not shorten a recalled number.
  EXPECT_EQ(display(), "-1.2345678901235E+24");
}

TEST_F(Memory, OverflowShowsErrorAndKeepsTheRegister) {
  put(4, "9E999999999");
  // The sum would be 1.8E+1000000000, and REXX allows an exponent at most nine digits. The
  // register must still hold its old value, so nothing may be stored before the sum is known to be
  // good.
  run_macro("MEMPLUS.CAL", {"04", "9E999999999"});
  EXPECT_EQ(display(), "Error");
  EXPECT_EQ(slot(4), "9E999999999");
}

struct Refused {
  const char* file;
  // The register comes first, then the operand; recall and clear take the register alone.
  std::vector<std::string> args;
};

void PrintTo(const Refused& r, std::ostream* out) {
  *out << r.file;
  for (const auto& arg : r.args) *out << " '" << arg << "'";
}

class MemoryRefused : public testing::TestWithParam<Refused> {};

TEST_P(MemoryRefused, ShowsErrorAndKeepsTheRegister) {
  // This fixture does not derive from Memory, so the reset is done here, before put, or it would
  // wipe the planted 3.
  reset_calculator();
  put(7, "3");
  run_macro(GetParam().file, GetParam().args);
  EXPECT_EQ(display(), "Error");
  EXPECT_EQ(slot(7), "3");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Registers, MemoryRefused, testing::Values(
    Refused{"MEMSTORE.CAL", {"00", "5"}}, Refused{"MEMSTORE.CAL", {"51", "5"}},
    Refused{"MEMPLUS.CAL", {"00", "5"}}, Refused{"MEMMINUS.CAL", {"99", "5"}},
    Refused{"MEMRECAL.CAL", {"00"}}, Refused{"MEMRECAL.CAL", {"51"}}, Refused{"MEMCLEAR.CAL", {"00"}},
    Refused{"MEMSTORE.CAL", {"07", "abc"}}, Refused{"MEMSTORE.CAL", {"07", "Error"}},
    Refused{"MEMSTORE.CAL", {"07", ""}}, Refused{"MEMPLUS.CAL", {"07", "Error"}},
    Refused{"MEMMINUS.CAL", {"07", "1E-"}}));
// clang-format on

}  // namespace
}  // namespace macro_test
