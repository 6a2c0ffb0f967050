// The keyboard focus across frames. There is one focus; a frame keeps the
// window in it that had the focus when the focus left it (for another frame
// of the program, or another program: the window manager activated that),
// and gives that window the focus again when it is activated. The backend
// reports activation as WM_ACTIVATE, posted to the frame like other input.
//
// A key typed in a frame waits in the queue as the frame's, and goes to the
// window that has the focus when its turn comes: a click before it that
// moved the focus has been handled by then, as the user expects.
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;

// `hwnd` is a window of `frame` that may have the focus.
bool usable_in(HWND hwnd, HWND frame) {
  const Window* w = find(hwnd);
  return w != nullptr && !w->destroying && frame_of(hwnd) == frame;
}

// What an activated frame gives the focus to when it kept none: its client.
HWND first_focus(HWND frame) {
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  return usable_in(client, frame) ? client : frame;
}

void frame_activated(HWND frame) {
  Core& c = core();
  Window* f = find(frame);
  if (f == nullptr || f->destroying) return;
  if (usable_in(c.focus, frame)) {
    // The focus is here already; the display may have moved its own meanwhile.
    c.backend->set_focus(c.focus);
    return;
  }
  WinSetFocus(HWND_DESKTOP, usable_in(f->focus_save, frame) ? f->focus_save : first_focus(frame));
}

void frame_deactivated(HWND frame) {
  Window* f = find(frame);
  if (f != nullptr && usable_in(core().focus, frame)) f->focus_save = core().focus;
}

}  // namespace

void focus_moving(HWND from, HWND to) {
  const HWND left = frame_of(from);
  if (left == 0 || left == frame_of(to)) return;
  if (Window* f = find(left)) f->focus_save = from;
}

MRESULT frame_wm_activate(HWND frame, MPARAM mp1) {
  if (SHORT1FROMMP(mp1) != 0) {
    frame_activated(frame);
  } else {
    frame_deactivated(frame);
  }
  return nullptr;
}

// Button 1 on a window that holds controls (a frame's client) gives it the
// keyboard, taking it back from a field the user typed into.
void click_focus(HWND hwnd) {
  const Window* w = find(hwnd);
  if (w != nullptr && w->kind == WidgetKind::client && !w->destroying) WinSetFocus(HWND_DESKTOP, hwnd);
}

// A key (or a read-only field) that takes no focus from a click gives the
// keyboard to the window it is on (the keypad), taking it back from a field of the frame the user typed
// into. A focus outside the frame stays: the frame, once activated, gives
// the keyboard to that window.
void pointer_focus_to_parent(HWND button) {
  const Window* w = find(button);
  const HWND frame = frame_of(button);
  const HWND focus = core().focus;
  if (w == nullptr || focus == button || focus == w->parent || !usable_in(w->parent, frame)) return;
  if (usable_in(focus, frame)) {
    WinSetFocus(HWND_DESKTOP, w->parent);
  } else if (Window* f = find(frame)) {
    f->focus_save = w->parent;
  }
}

QMSG routed_input(const QMSG& msg) {
  if (msg.msg != typed_key_message) return msg;
  QMSG routed = msg;
  routed.msg = WM_CHAR;
  const HWND focus = core().focus;
  if (focus != 0 && find(focus) != nullptr && frame_of(focus) == msg.hwnd) routed.hwnd = focus;
  return routed;
}

}  // namespace pm::detail

namespace pm {

void input_activate(os2::HWND frame, bool active) {
  if (!detail::on_main_thread() || frame == 0) return;
  detail::post(frame, os2::WM_ACTIVATE, os2::MPFROMSHORT(active ? 1 : 0),
               reinterpret_cast<os2::MPARAM>(frame));
}

}  // namespace pm
