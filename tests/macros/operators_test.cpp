// The seven operator macros, each run alone: decimal arithmetic at the
// precision and form the calculator reports, "Error" for what cannot be
// computed, and an empty second operand that repeats the first.
#include "tests/macros/calculator.h"

#include <gtest/gtest.h>

namespace macro_test {
namespace {

// Runs one operator macro for each table row and compares its answer with the expected text. A row
// carries the operands together with the precision and form, which reach the macro through the
// stub's state and not as arguments. The fixture resets that state, the test body then applies the
// row's settings, and only after that may the macro run.
struct Case {
  const char* file;
  const char* a;
  // Empty text makes the macro use the first operand twice: 3 with "" gives 27 for POWER.CAL, and
  // 0 with "" is 0 / 0 for DIVIDE.CAL, so "Error".
  const char* b;
  // Significant digits, as text. This is an upper bound, since the 20 characters of the display
  // can cut the digits further: 1 / 3 gives 0.3333 at 4, but 18 threes at 30. For INTEGER.CAL it
  // also limits the quotient: 1E20 % 3 has 20 digits, too many at 9, and answers "Error".
  const char* precision;
  // Engineering form keeps the exponent a multiple of three, so 2.86718339E+20 becomes
  // 286.718339E+18.
  bool engineering;
  // Compared as text, so notation counts as well as value: 2 ** 12 at precision 1 must read 4E+3,
  // not 4000. A minus sign uses one of the 20 characters, so 12345678901000000000 stays plain
  // while its negative turns into -1.2345678901E+19.
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.file << "('" << c.a << "', '" << c.b << "') at " << c.precision
       << (c.engineering ? " engineering" : "");
}

class Operator : public testing::TestWithParam<Case> {
 protected:
  // Runs before the test body, so a row starts from the defaults and not from the settings of the
  // row before.
  void SetUp() override { reset_calculator(); }
};

TEST_P(Operator, Answers) {
  const Case& c = GetParam();
  set_precision(c.precision);
  set_engineering(c.engineering);
  // The answer is an optional string, so the comparison is by content, and a macro that returned
  // nothing matches no expected text, not even "Error".
  EXPECT_EQ(run_macro(c.file, {c.a, c.b}), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Arithmetic, Operator, testing::Values(
    Case{"PLUS.CAL", "2", "3", "9", false, "5"},
    Case{"PLUS.CAL", "0.1", "0.2", "9", false, "0.3"},
    Case{"MINUS.CAL", "2", "3", "9", false, "-1"},
    Case{"MULTIPLY.CAL", "1.5", "-4", "9", false, "-6"},
    Case{"DIVIDE.CAL", "1", "3", "9", false, "0.333333333"},
    Case{"DIVIDE.CAL", "1", "3", "4", false, "0.3333"},
    Case{"DIVIDE.CAL", "10", "4", "9", false, "2.5"},
    Case{"INTEGER.CAL", "-7", "2", "9", false, "-3"},
    Case{"REMAIND.CAL", "-7", "2", "9", false, "-1"},
    Case{"REMAIND.CAL", "7.5", "2", "9", false, "1.5"},
    Case{"POWER.CAL", "2", "10", "9", false, "1024"},
    Case{"POWER.CAL", "2", "-2", "9", false, "0.25"},
    Case{"POWER.CAL", "0", "0", "9", false, "1"},
    Case{"POWER.CAL", "2", "12", "1", false, "4E+3"},
    Case{"POWER.CAL", "12345", "5", "9", false, "2.86718339E+20"},
    Case{"POWER.CAL", "12345", "5", "9", true, "286.718339E+18"},
    Case{"MULTIPLY.CAL", "123456789", "1000", "9", true, "123.456789E+9"},
    Case{"PLUS.CAL", "1E3", "1", "9", false, "1001"},
    Case{"PLUS.CAL", " 2 ", "3", "9", false, "5"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(EmptySecondRepeatsFirst, Operator, testing::Values(
    Case{"PLUS.CAL", "2", "", "9", false, "4"},
    Case{"MINUS.CAL", "2", "", "9", false, "0"},
    Case{"MULTIPLY.CAL", "3", "", "9", false, "9"},
    Case{"DIVIDE.CAL", "3", "", "9", false, "1"},
    Case{"INTEGER.CAL", "3", "", "9", false, "1"},
    Case{"REMAIND.CAL", "3", "", "9", false, "0"},
    Case{"POWER.CAL", "3", "", "9", false, "27"},
    Case{"DIVIDE.CAL", "0", "", "9", false, "Error"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Errors, Operator, testing::Values(
    Case{"PLUS.CAL", "abc", "1", "9", false, "Error"},
    Case{"MINUS.CAL", "1", "abc", "9", false, "Error"},
    Case{"MULTIPLY.CAL", "", "", "9", false, "Error"},
    Case{"PLUS.CAL", "-", "1", "9", false, "Error"},
    Case{"PLUS.CAL", "1E-", "1", "9", false, "Error"},
    Case{"PLUS.CAL", "Error", "1", "9", false, "Error"},
    Case{"DIVIDE.CAL", "1", "0", "9", false, "Error"},
    Case{"DIVIDE.CAL", "1", "0.000", "9", false, "Error"},
    Case{"INTEGER.CAL", "1", "0", "9", false, "Error"},
    Case{"REMAIND.CAL", "1", "0E5", "9", false, "Error"},
    Case{"INTEGER.CAL", "1E20", "3", "9", false, "Error"},
    Case{"POWER.CAL", "2", "0.5", "9", false, "Error"},
    Case{"POWER.CAL", "0", "-1", "9", false, "Error"},
    Case{"POWER.CAL", "0.0", "-2", "9", false, "Error"},
    Case{"POWER.CAL", "9", "1E20", "9", false, "Error"},
    Case{"POWER.CAL", "1E-999999999", "-2", "9", false, "Error"},
    Case{"MULTIPLY.CAL", "1E999999999", "10", "9", false, "Error"}));
// clang-format on

// Results longer than the display are rounded until they fit, never cut.
// clang-format off
INSTANTIATE_TEST_SUITE_P(RoundedToFit, Operator, testing::Values(
    Case{"POWER.CAL", "99999999", "9", "9", false, "9.9999991E+71"},
    Case{"POWER.CAL", "99999999", "9", "20", false, "9.99999910000004E+71"},
    Case{"DIVIDE.CAL", "1", "3", "30", false, "0.333333333333333333"},
    Case{"DIVIDE.CAL", "-2", "3", "100", false, "-0.66666666666666667"},
    Case{"MULTIPLY.CAL", "12345678901", "1000000000", "20", false, "12345678901000000000"},
    Case{"MULTIPLY.CAL", "-12345678901", "1000000000", "20", false, "-1.2345678901E+19"},
    Case{"POWER.CAL", "-2", "999999999", "9", false, "-2.306488E+301029995"},
    Case{"PLUS.CAL", "1.23456789012345678", "0", "30", true, "1.23456789012345678"},
    Case{"DIVIDE.CAL", "1", "7E-300", "20", true, "142.85714285714E+297"}));
// clang-format on

}  // namespace
}  // namespace macro_test
