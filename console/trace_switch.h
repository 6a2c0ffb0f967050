// The trace switch (check box 276): "Trace Off" or "Trace On", tracing of the
// macro runner's macros with it. Main thread.
#pragma once

#include "platform/pm/pm.h"
#include "resources/controls.h"

namespace console {

inline constexpr os2::USHORT trace_switch_id =
    resources::controls::id_of("Trace Off", resources::controls::tovalin6);

void toggle_trace(os2::HWND calculator);

}  // namespace console
