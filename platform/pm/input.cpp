// Input from a backend, the mouse's and the keyboard's: posted, like any
// message, so that it waits its turn behind what is already queued and a
// subclass procedure sees it first.
#include <algorithm>

#include "platform/pm/core.h"

namespace pm {

namespace {

bool is_button_message(os2::ULONG msg) {
  switch (msg) {
    case os2::WM_BUTTON1DOWN:
    case os2::WM_BUTTON1UP:
    case os2::WM_BUTTON2DOWN:
    case os2::WM_BUTTON2UP: return true;
    default: return false;
  }
}

// Coordinates travel as two signed 16-bit halves of mp1.
os2::USHORT coordinate(int v) {
  return static_cast<os2::USHORT>(static_cast<os2::SHORT>(std::clamp(v, -32768, 32767)));
}

constexpr os2::USHORT one_stroke = 1;  // a key's repeat count 1, no scan code

}  // namespace

void input_button(os2::HWND hwnd, os2::ULONG msg, int x, int y, os2::USHORT keys) {
  if (!detail::on_main_thread() || !is_button_message(msg)) return;
  detail::post(hwnd, msg, os2::MPFROM2SHORT(coordinate(x), coordinate(y)), os2::MPFROM2SHORT(0, keys));
}

void input_char(os2::HWND hwnd, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key) {
  if (!detail::on_main_thread() || hwnd == 0) return;
  detail::post(hwnd, os2::WM_CHAR, os2::MPFROM2SHORT(flags, one_stroke),
               os2::MPFROM2SHORT(character, virtual_key));
}

// The window with the focus hears the key first, as on the system; a focus
// in another frame (or none) leaves it to the frame the key was typed in.
// Which window has the focus is asked when the key's turn comes
// (routed_input, frame_focus.cpp), so that input before it counts.
void input_key(os2::HWND frame, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key) {
  if (!detail::on_main_thread() || frame == 0) return;
  detail::post(frame, detail::typed_key_message, os2::MPFROM2SHORT(flags, one_stroke),
               os2::MPFROM2SHORT(character, virtual_key));
}

void input_first_drawn(os2::HWND frame) {
  if (!detail::on_main_thread() || frame == 0) return;
  const os2::HWND client = os2::WinWindowFromID(frame, os2::FID_CLIENT);
  detail::post(client != 0 ? client : frame, os2::WM_PAINT, nullptr, nullptr);
}

void input_close(os2::HWND frame) {
  if (!detail::on_main_thread() || frame == 0) return;
  detail::post(frame, os2::WM_CLOSE, nullptr, nullptr);
}

}  // namespace pm
