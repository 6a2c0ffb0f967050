// The macro core speaks as every program does (shell/tell.h), under the
// name and with the console of the variant chosen (variant.h).
#pragma once

#include "shell/tell.h"

namespace macro {

using shell::tell;

}  // namespace macro
