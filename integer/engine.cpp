// The engine's procedures over the state record. Which operator does what is
// one table; the program keys reach the REXX programs through run_program.
#include "integer/engine.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "integer/arithmetic.h"
#include "integer/program_keys.h"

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
};

// clang-format off
constexpr Operation operations[] = {
    {key::enter, after_enter},   {key::multiply, times},      {key::subtract, minus},
    {key::add, plus},            {key::divide, divided},      {key::program_1, program_1},
    {key::program_2, program_2},
};
// clang-format on

Result apply(os2::USHORT pending) {
  for (const Operation& operation : operations)
    if (operation.key == pending) return operation.apply(state.accumulator);
  return nothing_pending(state.accumulator);
}

}  // namespace

bool apply_pending(os2::USHORT key) {
  const Result result = apply(state.pending);
  state.entry_length = 0;  // whatever happened, the entry has been used
  if (result) state.accumulator = *result;
  state.pending = key;
  return result.has_value();
}

}  // namespace integer
