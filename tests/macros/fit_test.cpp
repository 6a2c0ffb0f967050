// Whatever the operands, precision and form, an arithmetic macro answers a
// number of at most 20 characters or "Error", and never an interpreter
// failure: the display never has to cut a result.
#include "tests/macros/calculator.h"

#include <gtest/gtest.h>

namespace macro_test {
namespace {

// Sweeps the arithmetic macros over a grid of operands, precisions and both number forms, checking
// the shape of an answer and not its value. The test sets the stub up once for each precision and
// form, then hands each result to expect_fits, which asks one more macro whether the text is a
// number.
constexpr const char* kOperators[] = {"MULTIPLY.CAL", "MINUS.CAL",   "PLUS.CAL", "DIVIDE.CAL",
                                      "INTEGER.CAL",  "REMAIND.CAL", "POWER.CAL"};
constexpr const char* kPrograms[] = {"PROGRAM1.CAL", "PROGRAM2.CAL", "PROGRAM3.CAL", "PROGRAM4.CAL"};
constexpr const char* kOperands[] = {"7",         "-3",     "0",  "0.001", "123456789012345678",
                                     "-1.5E+300", "9E-300", "170"};
constexpr const char* kPrecisions[] = {"1", "9", "20", "100"};

void expect_fits(const std::optional<std::string>& answer) {
  ASSERT_TRUE(answer.has_value());
  EXPECT_LE(answer->size(), 20u) << *answer;
  if (*answer != "Error") {
    EXPECT_EQ(run_macro("DATATYPE.CAL", {*answer, "Number"}), "1") << *answer;
  }
}

TEST(EveryResult, FitsTheDisplayOrIsError) {
  for (const char* precision : kPrecisions) {
    for (const bool engineering : {false, true}) {
      // The reset comes before the two setters, since it would put their values back to the
      // defaults.
      reset_calculator();
      set_precision(precision);
      set_engineering(engineering);
      for (const char* a : kOperands) {
        for (const char* file : kPrograms) {
          SCOPED_TRACE(std::string(file) + "('" + a + "') at " + precision +
                       (engineering ? " engineering" : ""));
          expect_fits(run_macro(file, {a, a}));
        }
        for (const char* b : kOperands) {
          for (const char* file : kOperators) {
            SCOPED_TRACE(std::string(file) + "('" + a + "', '" + b + "') at " + precision +
                         (engineering ? " engineering" : ""));
            expect_fits(run_macro(file, {a, b}));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace macro_test
