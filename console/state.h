// What tovalin6 adds to the macro calculator's state: its own process id, the
// console window and handle from the console library, and the trace flag.
// The first three are written on the main thread before any run and only read
// afterwards; the trace flag is written by the trace switch on the main thread
// and read by the initialisation exit on the runner thread.
#pragma once

#include <atomic>

#include "platform/dos/dos.h"
#include "platform/pm/pm.h"

namespace console {

inline constexpr os2::LONG trace_on = ~0;  // all 32 bits set
inline constexpr os2::LONG trace_off = 0;

struct ConsoleState {
  os2::PID process_id = 0;
  std::atomic<os2::HWND> console_window{0};
  os2::ULONG console_handle = 0;
  std::atomic<os2::LONG> trace_flag{trace_off};
};

extern ConsoleState console_state;

}  // namespace console
