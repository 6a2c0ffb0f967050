// tovalin6: the macro core with its own key ids, the REXX console, the exit
// list and the trace switch.
#pragma once

#include "macro/variant.h"
#include "shell/program.h"

namespace console {

extern const macro::Variant tovalin6_variant;
extern const shell::Program tovalin6_program;

}  // namespace console
