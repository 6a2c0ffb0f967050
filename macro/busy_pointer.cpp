// The keypad's busy pointer, from the calculator state. A short run shows
// nothing: the pointer changes only once a run has lasted its delay.
#include "macro/busy_pointer.h"

#include <chrono>

#include "macro/state.h"
#include "platform/pm/keypad.h"
#include "shell/program.h"

namespace macro {

namespace {

constexpr std::chrono::milliseconds long_run{200};

}  // namespace

void show_busy_pointer() {
  const os2::HWND frame = shell::frame_window();
  if (state.busy) {
    pm::set_busy_pointer(frame, true);
  } else if (state.run_pending) {
    pm::set_busy_pointer(frame, true, long_run);
  } else {
    pm::set_busy_pointer(frame, false);
  }
}

}  // namespace macro
