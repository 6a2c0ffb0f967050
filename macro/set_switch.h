// The Set key: the keypad goes on to the next key set (key_set.h) without a
// restart. Only the files that differ between the two sets are read again
// (and judged at once, so that a broken one is said now); the keys' labels,
// tooltips and the window's title follow, and the state file keeps the
// choice.
//
// Main thread, while no run is pending (key dispatch holds the key until
// then).
#pragma once

#include "platform/pm/pm.h"

namespace macro {

// False when there is no other set to go to.
bool switch_to_next_set(os2::HWND calculator);

}  // namespace macro
