// WinShowWindow and WinMapDlgPoints: what a program needs to build a window of
// its own in dialog units without a template, as the console library does.
#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace {

// The rounding dialog_parse.cpp uses for templates, so both agree.
os2::LONG scale(os2::LONG units, int numerator, int denominator) {
  const long v = static_cast<long>(units) * numerator;
  const long half = denominator / 2;
  return static_cast<os2::LONG>((v >= 0 ? v + half : v - half) / denominator);
}

}  // namespace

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

BOOL WinMapDlgPoints(HWND, POINTL* points, ULONG count, BOOL to_window) {
  dos::park_if_suspended();
  if (!on_main_thread() || (points == nullptr && count != 0)) return FALSE;
  const pm::FontMetrics m = core().backend->font_metrics();
  if (m.average_char_width <= 0 || m.char_height <= 0) return FALSE;
  for (ULONG i = 0; i < count; ++i) {
    POINTL& p = points[i];
    p = to_window ? POINTL{scale(p.x, m.average_char_width, 4), scale(p.y, m.char_height, 8)}
                  : POINTL{scale(p.x, 4, m.average_char_width), scale(p.y, 8, m.char_height)};
  }
  return TRUE;
}

}  // namespace os2
