// WC_ENTRYFIELD: a one-line text field. The backend does the typing,
// selecting and copying natively (ES_RIGHT, ES_MARGIN and ES_AUTOSCROLL reach
// it in the style) and reports what was typed when the text is queried; the
// core only keeps the text the program set and takes the focus on a click.
// A read-only field (a calculator's display) takes no focus from a click: the
// user may select in it, but the keys go on to the window it is on.
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;

MRESULT entryfield_wm_button1down(HWND hwnd) {
  const Window* w = find(hwnd);
  if (w != nullptr && (w->style & ES_READONLY)) {
    pointer_focus_to_parent(hwnd);
  } else {
    WinSetFocus(HWND_DESKTOP, hwnd);
  }
  return MRFROMLONG(TRUE);
}

MRESULT entryfield_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_BUTTON1DOWN: return entryfield_wm_button1down(hwnd);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

WidgetKind entryfield_kind(ULONG) { return WidgetKind::entry_field; }

}  // namespace

const ClassDescription entryfield_class{WC_ENTRYFIELD, entryfield_proc, entryfield_kind};

}  // namespace pm::detail
