// The calculator window procedure of tovalin4 and tovalin6: set-up, keys,
// check boxes, completions and tear-down, each in a handler of its own.
#pragma once

#include "platform/pm/pm.h"

namespace macro {

os2::MRESULT CALCULATOR(os2::HWND window, os2::ULONG message, os2::MPARAM mp1, os2::MPARAM mp2);

}  // namespace macro
