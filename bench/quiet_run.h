// What one run of a macro costs the interpreter alone, after the quiet of a
// typed key: no calculator code around it, so no key can take less than this
// over the keypad's own drawing.
#pragma once

#include <string>

namespace bench {

// The median time in microseconds of RexxStart on the tokenized image of the
// macro in `file` with the arguments "2" and "3", each run after `quiet_ms`
// of sleep; CalcPrecision() answers 9 and CalcForm() SCIENTIFIC. Negative
// when the file cannot be read or the run fails.
double quiet_run_us(const std::string& file, int quiet_ms);

}  // namespace bench
