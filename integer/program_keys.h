// The program keys of tovalin2: "P1" and "P2" run a REXX program from the
// current directory as a two-operand operator when they come due. This file
// only runs the program and reads its answer; when that happens is the
// engine's business (engine.cpp).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os2/types.h"

namespace integer {

// Bare names: the programs are found in the current directory.
inline constexpr os2::PCSZ program_1_file = "PROGRAM1.TVL";
inline constexpr os2::PCSZ program_2_file = "PROGRAM2.TVL";

// Runs `file` as a function with two arguments, the accumulator ("%ld") and
// the digits typed since the key (maybe none), and reads a whole number from
// the start of its result. The display text serves as the result area, as
// the entry did; the entry is used up either way. nullopt when the run is
// refused: the interpreter reported a failure (its message goes to standard
// error), the program returned no value, the result has 20 characters or
// more and so does not fit the display, or its number lies beyond 32 bits
// (said on standard error).
std::optional<std::int32_t> run_program(os2::PCSZ file);

}  // namespace integer
