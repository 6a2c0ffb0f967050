// tovalin and tovalin2 as the main routine sees them: resources and
// calculator window procedure.
#pragma once

#include "shell/program.h"

namespace integer {

extern const shell::Program tovalin_program;
extern const shell::Program tovalin2_program;

}  // namespace integer
