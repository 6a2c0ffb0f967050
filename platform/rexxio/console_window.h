// The console window: a frame whose client (class "TovalinConsole") holds the
// output view and the input line. Main thread only.
#pragma once

#include "platform/pm/pm.h"

namespace rexxio::detail {

inline constexpr os2::PCSZ console_class = "TovalinConsole";

os2::MRESULT CONSOLE(os2::HWND client, os2::ULONG message, os2::MPARAM mp1, os2::MPARAM mp2);
// Makes the frame, client and children, hidden, its lower left corner at
// `place` (pixels), `width` pixels wide when that is narrower than its own
// (0: its own); NULLHANDLE when it cannot.
os2::HWND build_console_window(os2::HWND parent, os2::POINTL place, os2::LONG width);
// Its interior's size in pixels; (0, 0) before the window system is up.
os2::POINTL console_pixel_size();

}  // namespace rexxio::detail
