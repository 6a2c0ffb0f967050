// Keys pressed while a run is pending wait here, in order, and are handled
// once the run's completion has been handled. Bounded: a key past the bound
// is refused with the alarm.
#pragma once

#include "platform/pm/pm.h"

namespace macro {

inline constexpr int typeahead_size = 32;

bool hold_key(os2::USHORT key);  // false when full
bool next_held_key(os2::USHORT& key);
void clear_held_keys();

}  // namespace macro
