// The exit list every run of the macro runner passes (the console's terminal
// exit and our initialisation exit), and that initialisation exit, which asks
// for tracing again at the start of each run while the trace switch is on.
#pragma once

#include "platform/rexx/rexx.h"

namespace console {

inline constexpr os2::PCSZ init_exit_name = "PMREXXINIT";

extern os2::RXSYSEXIT exit_list[3];
// The number check's: the console's terminal exit only (no tracing).
extern os2::RXSYSEXIT check_exit_list[2];

os2::LONG init_exit(os2::LONG function, os2::LONG subfunction, os2::PEXIT parameters);

}  // namespace console
