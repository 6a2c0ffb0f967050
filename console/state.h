// What tovalin6 adds to the macro calculator's state: its own process id, the
// console window and handle from the console library, and whether tracing is on.
// The first three are written on the main thread before any run and only read
// afterwards; whether tracing is on is written by the trace switch on the main thread
// and read by the initialisation exit on the runner thread.
#pragma once

#include <atomic>

#include "platform/dos/dos.h"
#include "platform/pm/pm.h"

namespace console {

struct ConsoleState {
  os2::PID process_id = 0;
  std::atomic<os2::HWND> console_window{0};
  os2::ULONG console_handle = 0;
  std::atomic<bool> tracing{false};  // the switch reads "Trace On"
};

extern ConsoleState console_state;

}  // namespace console
