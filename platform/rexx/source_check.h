// Whether a macro source holds a clause at all. The interpreter crashes the
// process on a source without one, so such a source must never reach it.
#pragma once

#include <string_view>

namespace rexx {

// False when, as the interpreter reads it, the source holds nothing but
// blanks (space, tab, CR, LF, FF, VT), ";", commas that continue their line
// (nothing but blanks and comments after them on it), comments (/* */ nested,
// and -- to the end of the line), a first line starting "#!", and one 0x1A as
// its last byte. The interpreter reads a source only up to its first NUL byte.
// An unterminated comment counts as a clause: the interpreter reports it.
bool has_clause(std::string_view source);

}  // namespace rexx
