// One macro file run alone through the real interpreter, against the
// calculator's own environment (macro/command.cpp, macro/functions.cpp):
// "CalcPrecision" and "CalcForm" read the calculator's state, and "SET",
// "GET" and "DISPLAY" act on its registers and entry, SET's number checked
// by the checker with the shipped "DATATYPE.CAL". A macro can be handed
// operands that the keypad cannot type. What each command answered is
// recorded on its way back to the macro.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace macro_test {

// Starts afresh as a keypad does: precision 9, scientific, the registers
// empty, "0" shown, nothing answered yet. Before each test.
void reset_calculator();
void set_precision(std::string_view digits);
void set_engineering(bool engineering);

// Register n (1 to 50) as the calculator holds it: its text, or nothing
// while it is empty; put() stores a text unchecked, as a test's fixture.
std::optional<std::string> slot(int n);
void put(int n, std::string_view text);
// The number the calculator shows.
std::string display();
// Each command with the calculator's answer, in order: "SET 07 5 -> 0".
const std::vector<std::string>& answers();
// The text of the last RESULT command since the reset: the whole result the
// macro told, every digit; nothing when it told none.
std::optional<std::string> told_whole();

// Runs macros/FILE from the source tree as a function with ARGS and answers
// its result, or nothing when it returned none. A run that ends in an
// interpreter error fails the current test.
std::optional<std::string> run_macro(std::string_view file, const std::vector<std::string>& args);

}  // namespace macro_test
