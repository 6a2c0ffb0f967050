// The calculator window procedures of tovalin and tovalin2: they turn key
// clicks into engine calls (engine.h) and the engine's state into window
// calls (the display field's text, the alarm). The two differ only in which
// key ids they answer: tovalin2 adds the program keys.
#pragma once

#include "platform/pm/pm.h"

namespace integer {

namespace tovalin {
os2::MRESULT CALCULATOR(os2::HWND hwnd, os2::ULONG msg, os2::MPARAM mp1, os2::MPARAM mp2);
}
namespace tovalin2 {
os2::MRESULT CALCULATOR(os2::HWND hwnd, os2::ULONG msg, os2::MPARAM mp1, os2::MPARAM mp2);
}

}  // namespace integer
