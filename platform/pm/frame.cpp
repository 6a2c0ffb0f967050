// WC_FRAME: the top-level window that holds a client (FID_CLIENT). The window
// manager draws its decorations from the frame creation flags; the frame
// itself passes on to its client what the client handles: WM_CLOSE, commands,
// control notifications and the program's own messages (WM_USER and up),
// which worker threads post to the frame. Activation restores the focus the
// frame kept (frame_focus.cpp); its pointer's timer is its own.
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;

MRESULT to_client(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  return client ? WinSendMsg(client, msg, mp1, mp2) : nullptr;
}

MRESULT frame_wm_close(HWND frame, MPARAM mp1, MPARAM mp2) {
  const HWND client = WinWindowFromID(frame, FID_CLIENT);
  return client ? WinSendMsg(client, WM_CLOSE, mp1, mp2) : WinDefWindowProc(frame, WM_CLOSE, mp1, mp2);
}

MRESULT frame_wm_seticon(HWND frame, MPARAM mp1) {
  Core& c = core();
  Window* w = find(frame);
  auto it = c.pointers.find(reinterpret_cast<HPOINTER>(mp1));
  if (w == nullptr || it == c.pointers.end()) return MRFROMLONG(FALSE);
  w->icon = it->first;
  c.backend->set_icon(frame, *it->second);
  return MRFROMLONG(TRUE);
}

MRESULT frame_wm_timer(HWND frame, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) != busy_pointer_timer) return WinDefWindowProc(frame, WM_TIMER, mp1, mp2);
  busy_pointer_due(frame);
  return nullptr;
}

MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: return to_client(hwnd, msg, mp1, mp2);
    case WM_CLOSE: return frame_wm_close(hwnd, mp1, mp2);
    case WM_CONTROL: return to_client(hwnd, msg, mp1, mp2);
    case WM_SETICON: return frame_wm_seticon(hwnd, mp1);
    case WM_ACTIVATE: return frame_wm_activate(hwnd, mp1);
    case WM_TIMER: return frame_wm_timer(hwnd, mp1, mp2);
    default: return msg >= WM_USER ? to_client(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

WidgetKind frame_kind(ULONG) { return WidgetKind::frame; }

}  // namespace

const ClassDescription frame_class{WC_FRAME, frame_proc, frame_kind};

}  // namespace pm::detail
