// A small stand-in for the calculator around the shipped macros, for running
// one macro file alone through the real interpreter: it offers the functions
// "CalcPrecision" and "CalcForm" and the environment "Calculator" (SET, GET,
// DISPLAY with their answers "0" to "5", and RESULT), and can hand a macro operands that
// the keypad cannot type. The calculator's own environment is tested with the
// calculator; this one only has to answer as it does.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace macro_test {

struct Calculator {
  std::string precision = "9";
  bool engineering = false;
  std::array<std::optional<std::string>, 51> registers;  // slots 1 to 50
  std::optional<std::string> display;                    // the last DISPLAY text
  std::vector<std::string> answers;                      // "SET 07 5 -> 0", in order
  std::optional<std::string> whole;                      // the last RESULT text, kept apart
};

// The state the handlers act on; reset before each test.
Calculator& calculator();
void reset_calculator();

// Runs macros/FILE from the source tree as a function with ARGS and answers
// its result, or nothing when it returned none. A run that ends in an
// interpreter error fails the current test.
std::optional<std::string> run_macro(std::string_view file, const std::vector<std::string>& args);

}  // namespace macro_test
