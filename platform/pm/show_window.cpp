// WinShowWindow and WinMapDlgPoints: what a program needs to build a window of
// its own in dialog units without a template, as the console library does.
#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace os2 {

using namespace pm::detail;

BOOL WinShowWindow(HWND hwnd, BOOL show) {
  dos::park_if_suspended();
  Window* w = on_main_thread() ? find(hwnd) : nullptr;
  if (w == nullptr || !show) return FALSE;
  w->style |= WS_VISIBLE;
  core().backend->show(hwnd);
  return TRUE;
}

// Only dialog units to pixels: nothing here needs the way back.
BOOL WinMapDlgPoints(HWND, POINTL* points, ULONG count, BOOL to_window) {
  dos::park_if_suspended();
  if (!on_main_thread() || !to_window || (points == nullptr && count != 0)) return FALSE;
  const pm::FontMetrics m = core().backend->font_metrics();
  if (m.average_char_width <= 0 || m.char_height <= 0) return FALSE;
  for (ULONG i = 0; i < count; ++i) points[i] = POINTL{dialog_x(points[i].x, m), dialog_y(points[i].y, m)};
  return TRUE;
}

}  // namespace os2
