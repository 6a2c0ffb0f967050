// What one run of a macro costs the interpreter alone, and what handing a job
// to another thread and back costs at the least, each after the quiet of a
// typed key: no calculator code around them, so no key that runs a macro on
// the runner can take less than the two together over the keypad's drawing.
#pragma once

#include <chrono>
#include <string>

namespace bench {

// The median time in microseconds of RexxStart on the tokenized image of the
// macro in `file` with the arguments "2" and "3", each run after `quiet` of
// sleep; CalcPrecision() answers 9 and CalcForm() SCIENTIFIC. Negative
// when the file cannot be read or the run fails.
double quiet_run_us(const std::string& file, std::chrono::microseconds quiet);

// The median time in microseconds of the barest hand-off there is: a second
// thread on the caller's processor woken through a futex, which wakes the
// caller back the same way and does nothing else, each round after `quiet`
// of sleep. Negative when the thread cannot be put there.
double quiet_handoff_us(std::chrono::microseconds quiet);

}  // namespace bench
