// The command-line options of the programs built on the macro core
// (tovalin4, tovalin6): Program::options points here.
#pragma once

#include <span>

#include "shell/command_line.h"

namespace macro {

extern const std::span<const shell::CommandOption> macro_options;

}  // namespace macro
