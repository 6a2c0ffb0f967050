// The number check, run alone: "Number" takes what REXX takes as a number,
// "Whole" only a precision from 1 to 100 in digits; it never fails.
#include "tests/macros/calculator.h"

#include <gtest/gtest.h>

namespace macro_test {
namespace {

struct Case {
  std::vector<std::string> args;
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << "DATATYPE.CAL(";
  for (const auto& arg : c.args) *out << "'" << arg << "' ";
  *out << ")";
}

class NumberCheck : public testing::TestWithParam<Case> {};

TEST_P(NumberCheck, Answers) { EXPECT_EQ(run_macro("DATATYPE.CAL", GetParam().args), GetParam().expected); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Number, NumberCheck, testing::Values(
    Case{{"12", "Number"}, "1"}, Case{{"-0.5", "Number"}, "1"}, Case{{".5", "Number"}, "1"},
    Case{{"1.5E3", "Number"}, "1"}, Case{{"2E-7", "Number"}, "1"}, Case{{" 7 ", "Number"}, "1"},
    Case{{"1E-", "Number"}, "0"}, Case{{"-", "Number"}, "0"}, Case{{"-.", "Number"}, "0"},
    Case{{"", "Number"}, "0"}, Case{{"abc", "Number"}, "0"}, Case{{"Error", "Number"}, "0"},
    Case{{"1 2", "Number"}, "0"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Whole, NumberCheck, testing::Values(
    Case{{"1", "Whole"}, "1"}, Case{{"20", "Whole"}, "1"}, Case{{"100", "Whole"}, "1"},
    Case{{"007", "Whole"}, "1"}, Case{{"101", "Whole"}, "0"}, Case{{"0", "Whole"}, "0"},
    Case{{"1.5", "Whole"}, "0"}, Case{{"12.", "Whole"}, "0"}, Case{{"1E2", "Whole"}, "0"},
    Case{{"-5", "Whole"}, "0"}, Case{{"", "Whole"}, "0"}, Case{{"abc", "Whole"}, "0"},
    Case{{"123456789012345678901234567890", "Whole"}, "0"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(OtherRequests, NumberCheck, testing::Values(
    Case{{"12", "Other"}, "0"}, Case{{"12"}, "0"}, Case{{}, "0"}));
// clang-format on

}  // namespace
}  // namespace macro_test
