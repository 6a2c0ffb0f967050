// The programs built on the macro core. tovalin6 adds its own in console/.
#pragma once

#include "macro/variant.h"
#include "shell/program.h"

namespace macro {

extern const Variant tovalin4_variant;
extern const shell::Program tovalin4_program;

}  // namespace macro
