// Keyboard input from a backend: posted as WM_CHAR to the window that had
// the key, like every input, so that a subclass procedure sees it first.
#include "platform/pm/core.h"

namespace pm {

void input_char(os2::HWND hwnd, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key) {
  if (!detail::on_main_thread() || hwnd == 0) return;
  constexpr os2::USHORT one_stroke = 1;  // repeat count 1, no scan code
  detail::post(hwnd, os2::WM_CHAR, os2::MPFROM2SHORT(flags, one_stroke),
               os2::MPFROM2SHORT(character, virtual_key));
}

// The window with the focus hears the key first, as on the system; a focus
// in another frame (or none) leaves it to the frame the key was typed in.
// Which window has the focus is asked when the key's turn comes
// (routed_input, frame_focus.cpp), so that input before it counts.
void input_key(os2::HWND frame, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key) {
  if (!detail::on_main_thread() || frame == 0) return;
  constexpr os2::USHORT one_stroke = 1;
  detail::post(frame, detail::typed_key_message, os2::MPFROM2SHORT(flags, one_stroke),
               os2::MPFROM2SHORT(character, virtual_key));
}

}  // namespace pm
