// P1 to P4, each run alone on one number (both arguments are the same text):
// square root, reciprocal, square and factorial at the calculator's precision
// and form, "Error" for what has no answer.
#include "tests/macros/calculator.h"

#include <gtest/gtest.h>

namespace macro_test {
namespace {

// Runs one program macro for each table row and compares the text it answers. Precision and form
// go into the stub's shared state, which the fixture resets first, and the macro is started only
// once both are set. The rows mix exact results, rounded ones and inputs that must give "Error".
struct Case {
  const char* file;
  // Kept as text so that spelling and size reach the macro unchanged: 5.0 counts as whole for the
  // factorial, and 1E+999999998 is far beyond what a double holds.
  const char* x;
  // Significant digits, as text. The root of 2 has 18 digits at precision 18, but only 19 at both
  // 20 and 100, because with its point it then fills the 20 characters of the display.
  const char* precision;
  bool engineering;
  // The exact text, with trailing zeros dropped: 1000 factorial at 9 digits is 4.02387260E+2567
  // and must read 4.0238726E+2567. For the factorial, 1000 is the largest operand answered here
  // and 1001 already gives "Error".
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.file << "('" << c.x << "') at " << c.precision << (c.engineering ? " engineering" : "");
}

class Program : public testing::TestWithParam<Case> {
 protected:
  // Puts the defaults back before a row applies its own settings, so the order of the rows does
  // not matter.
  void SetUp() override { reset_calculator(); }
};

TEST_P(Program, Answers) {
  const Case& c = GetParam();
  set_precision(c.precision);
  set_engineering(c.engineering);
  // The number is passed twice because a program macro is called with two arguments, like an
  // operator, though it works on one number.
  EXPECT_EQ(run_macro(c.file, {c.x, c.x}), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SquareRoot, Program, testing::Values(
    Case{"PROGRAM1.CAL", "2", "9", false, "1.41421356"},
    Case{"PROGRAM1.CAL", "2", "20", false, "1.414213562373095049"},
    Case{"PROGRAM1.CAL", "2", "100", false, "1.414213562373095049"},
    Case{"PROGRAM1.CAL", "2", "18", false, "1.41421356237309505"},
    Case{"PROGRAM1.CAL", "2", "1", false, "1"},
    Case{"PROGRAM1.CAL", "16", "9", false, "4"},
    Case{"PROGRAM1.CAL", "12345678987654321", "20", false, "111111111"},
    Case{"PROGRAM1.CAL", "1E+7", "9", false, "3162.27766"},
    Case{"PROGRAM1.CAL", "0.0004", "9", false, "0.02"},
    Case{"PROGRAM1.CAL", "1E-10", "9", false, "0.00001"},
    Case{"PROGRAM1.CAL", "1E+999999998", "9", false, "1E+499999999"},
    Case{"PROGRAM1.CAL", "1E+21", "9", true, "31.6227766E+9"},
    Case{"PROGRAM1.CAL", "0", "9", false, "0"},
    Case{"PROGRAM1.CAL", "-1", "9", false, "Error"},
    Case{"PROGRAM1.CAL", "abc", "9", false, "Error"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reciprocal, Program, testing::Values(
    Case{"PROGRAM2.CAL", "4", "9", false, "0.25"},
    Case{"PROGRAM2.CAL", "-8", "9", false, "-0.125"},
    Case{"PROGRAM2.CAL", "3", "9", false, "0.333333333"},
    Case{"PROGRAM2.CAL", "3", "50", false, "0.333333333333333333"},
    Case{"PROGRAM2.CAL", "0", "9", false, "Error"},
    Case{"PROGRAM2.CAL", "", "9", false, "Error"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Square, Program, testing::Values(
    Case{"PROGRAM3.CAL", "12", "9", false, "144"},
    Case{"PROGRAM3.CAL", "-1.5", "9", false, "2.25"},
    Case{"PROGRAM3.CAL", "99999999999", "20", false, "9.9999999998E+21"},
    Case{"PROGRAM3.CAL", "1E999999999", "9", false, "Error"},
    Case{"PROGRAM3.CAL", "1E-", "9", false, "Error"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Factorial, Program, testing::Values(
    Case{"PROGRAM4.CAL", "5", "9", false, "120"},
    Case{"PROGRAM4.CAL", "5.0", "9", false, "120"},
    Case{"PROGRAM4.CAL", "0", "9", false, "1"},
    Case{"PROGRAM4.CAL", "20", "9", false, "2.43290201E+18"},
    Case{"PROGRAM4.CAL", "20", "20", false, "2432902008176640000"},
    Case{"PROGRAM4.CAL", "14", "9", true, "87.1782912E+9"},
    Case{"PROGRAM4.CAL", "1000", "9", false, "4.0238726E+2567"},
    Case{"PROGRAM4.CAL", "1001", "9", false, "Error"},
    Case{"PROGRAM4.CAL", "-1", "9", false, "Error"},
    Case{"PROGRAM4.CAL", "2.5", "9", false, "Error"},
    Case{"PROGRAM4.CAL", "Error", "9", false, "Error"}));
// clang-format on

}  // namespace
}  // namespace macro_test
