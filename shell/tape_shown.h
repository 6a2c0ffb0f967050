// The tape as the user reads it. The file keeps every number with '.', as
// the calculators and macros hold it, so that a script reading the tape and
// a run under another locale read it the same; the decimal mark
// (shell/decimal_mark.h) is put in only where a line is shown or printed:
// the tape window, its copies and `--tape`.
#pragma once

#include <string>
#include <string_view>

namespace shell::tape {

// `line` with each blank-separated number in it written with `mark`
// ("0.5 + 1 = 1.5" -> "0,5 + 1 = 1,5"); words that are not numbers stay.
std::string shown_line(std::string_view line, char mark);

// A number read back from a shown line, as the calculator takes it again
// ("1,5" -> "1.5"); any other text is given back as it is.
std::string kept_number(std::string_view shown, char mark);

}  // namespace shell::tape
