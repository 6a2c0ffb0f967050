// The engine's procedures over the state record. Which operator does what is
// one table; the program keys reach the REXX programs through run_program.
#include "integer/engine.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "integer/arithmetic.h"
#include "integer/program_keys.h"
#include "shell/tape.h"

namespace integer {

State state{};

void clear() {
  state.accumulator = 0;
  state.pending = 0;
  state.entry_length = 0;
  show_number(0);
}

void add_digit(int digit) {
  if (state.entry_length >= entry_limit) return;
  state.display[state.entry_length++] = static_cast<char>('0' + digit);
  state.display[state.entry_length] = '\0';
}

bool take_back_digit() {
  if (state.entry_length == 0) return false;
  state.display[--state.entry_length] = '\0';
  if (state.entry_length == 0) show_number(state.accumulator);
  return true;
}

std::int32_t take_entry() {
  if (state.entry_length == 0) return 0;
  const std::string_view entry{state.display, static_cast<std::size_t>(state.entry_length)};
  state.entry_length = 0;
  return parse32(entry).value_or(0);  // eight digits at most: it always fits
}

void show_number(std::int32_t number) {
  std::snprintf(state.display, sizeof state.display, "%ld", static_cast<long>(number));
}

namespace {

using Result = std::optional<std::int32_t>;

// After "Enter" the result stands; digits typed since start a new computation,
// as on a pocket calculator ("2 + 3 Enter 7 +" goes on from 7).
Result after_enter(std::int32_t accumulator) { return state.entry_length > 0 ? take_entry() : accumulator; }
Result times(std::int32_t accumulator) { return multiply32(take_entry(), accumulator); }
Result minus(std::int32_t accumulator) { return subtract32(accumulator, take_entry()); }
Result plus(std::int32_t accumulator) { return add32(accumulator, take_entry()); }
Result divided(std::int32_t accumulator) { return divide32(accumulator, take_entry()); }
Result program_1(std::int32_t) { return run_program(program_1_file); }
Result program_2(std::int32_t) { return run_program(program_2_file); }
Result nothing_pending(std::int32_t) { return take_entry(); }

struct Operation {
  os2::USHORT key;
  Result (*apply)(std::int32_t accumulator);
  std::string_view label;  // on the tape; empty: no step of its own
};

// clang-format off
constexpr Operation operations[] = {
    {key::enter, after_enter, ""},   {key::multiply, times, "x"},        {key::subtract, minus, "-"},
    {key::add, plus, "+"},           {key::divide, divided, "/"},        {key::program_1, program_1, "P1"},
    {key::program_2, program_2, "P2"},
};
// clang-format on

const Operation* operation_of(os2::USHORT pending) {
  for (const Operation& operation : operations)
    if (operation.key == pending) return &operation;
  return nullptr;
}

// One tape line for the step: "2 + 3 = 5", "9 / 0 = Error (division by
// zero)". An operator with nothing typed after it works on 0, and says so; a
// program key gets the digits as typed, maybe none.
void write_step(const Operation& operation, std::int32_t left, std::string_view typed, const Result& result) {
  std::string line = std::to_string(left) + " " + std::string(operation.label);
  const bool program = operation.key == key::program_1 || operation.key == key::program_2;
  if (!typed.empty()) line += " " + std::string(typed);
  else if (!program) line += " 0";
  line += " = ";
  if (result) {
    line += std::to_string(*result);
  } else if (operation.key == key::divide && (typed.empty() || parse32(typed).value_or(0) == 0)) {
    line += "Error (division by zero)";
  } else if (program) {
    line += std::string("Error (") + (operation.key == key::program_1 ? program_1_file : program_2_file) +
            " gave no whole number that fits)";
  } else {
    line += "Error (beyond -2147483648 to 2147483647)";
  }
  shell::tape::add(line);
}

}  // namespace

bool apply_pending(os2::USHORT key) {
  const Operation* operation = operation_of(state.pending);
  const std::int32_t left = state.accumulator;
  const std::string typed(state.display, static_cast<std::size_t>(state.entry_length));
  const Result result = operation != nullptr ? operation->apply(left) : nothing_pending(left);
  state.entry_length = 0;  // whatever happened, the entry has been used
  if (operation != nullptr && !operation->label.empty()) write_step(*operation, left, typed, result);
  if (result) state.accumulator = *result;
  state.pending = key;
  return result.has_value();
}

}  // namespace integer
