// Input from a backend: posted, like any message, so that it waits its turn
// behind what is already queued and a subclass procedure sees it first.
#include <algorithm>

#include "platform/pm/core.h"

namespace pm {

namespace {

bool is_button_message(os2::ULONG msg) {
  switch (msg) {
    case os2::WM_BUTTON1DOWN:
    case os2::WM_BUTTON1UP:
    case os2::WM_BUTTON2DOWN:
    case os2::WM_BUTTON2UP:
      return true;
    default:
      return false;
  }
}

// Coordinates travel as two signed 16-bit halves of mp1.
os2::USHORT coordinate(int v) {
  return static_cast<os2::USHORT>(static_cast<os2::SHORT>(std::clamp(v, -32768, 32767)));
}

}  // namespace

void input_button(os2::HWND hwnd, os2::ULONG msg, int x, int y) {
  if (!detail::on_main_thread() || !is_button_message(msg)) return;
  detail::post(hwnd, msg, os2::MPFROM2SHORT(coordinate(x), coordinate(y)), nullptr);
}

void input_close(os2::HWND frame) {
  if (!detail::on_main_thread() || frame == 0) return;
  detail::post(frame, os2::WM_CLOSE, nullptr, nullptr);
}

}  // namespace pm
