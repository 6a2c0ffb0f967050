// The pointer over a frame: the desktop's busy pointer while the program is
// busy, so that a keypad that refuses keys says so before it is clicked.
// With a delay the busy pointer shows only once that time has gone by
// without the busy state ending: a short run never flickers the pointer.
#include <algorithm>

#include "platform/pm/core.h"
#include "platform/pm/keypad.h"

namespace pm::detail {

namespace {

void show_busy(Window& frame, bool busy) {
  if (frame.busy_pointer == busy) return;
  frame.busy_pointer = busy;
  core().backend->set_busy_pointer(frame.hwnd, busy);
}

}  // namespace

void busy_pointer_due(os2::HWND frame) {
  os2::WinStopTimer(0, frame, busy_pointer_timer);
  if (Window* f = find(frame)) show_busy(*f, true);
}

}  // namespace pm::detail

namespace pm {

using namespace detail;

bool set_busy_pointer(os2::HWND frame, bool busy, std::chrono::milliseconds delay) {
  Window* f = on_main_thread() ? find(frame) : nullptr;
  if (f == nullptr || f->kind != WidgetKind::frame) return false;
  // A delay already running keeps its time: busy since then is busy still.
  const bool timing = std::any_of(core().timers.begin(), core().timers.end(), [&](const Timer& t) {
    return t.hwnd == frame && t.id == busy_pointer_timer;
  });
  if (busy && delay.count() > 0 && !f->busy_pointer) {
    if (!timing) os2::WinStartTimer(0, frame, busy_pointer_timer, static_cast<os2::ULONG>(delay.count()));
    return true;
  }
  if (timing) os2::WinStopTimer(0, frame, busy_pointer_timer);
  show_busy(*f, busy);
  return true;
}

bool busy_pointer(os2::HWND frame) {
  const Window* f = on_main_thread() ? find(frame) : nullptr;
  return f != nullptr && f->busy_pointer;
}

}  // namespace pm
