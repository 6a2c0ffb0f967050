// The trace switch (check box 276): "Trace Off" or "Trace On", tracing of the
// macro runner's macros with it. Main thread.
#pragma once

#include "platform/pm/pm.h"

namespace console {

inline constexpr os2::USHORT trace_switch_id = 276;

void toggle_trace(os2::HWND calculator);

}  // namespace console
