// WC_BUTTON: push buttons and check boxes (a check box is a button style).
// Button 1 down presses the control and captures the pointer; button 1 up
// over the control releases it and reports the click to the owner as the
// style says. Button 2 does nothing here, so that a subclass procedure may
// give it a meaning of its own.
#include <array>

#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;

void click_push(Window& w) {
  WinPostMsg(w.owner, WM_COMMAND, MPFROMSHORT(w.id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}

void notify_owner(Window& w) {
  WinSendMsg(w.owner, WM_CONTROL, MPFROM2SHORT(w.id, BN_CLICKED), reinterpret_cast<MPARAM>(w.hwnd));
}

void set_check(Window& w, bool checked) {
  w.control.checked = checked;
  core().backend->set_checked(w.hwnd, checked);
}

void click_autocheck(Window& w) {
  set_check(w, !w.control.checked);
  notify_owner(w);
}

struct ButtonStyle {
  WidgetKind kind;
  void (*clicked)(Window& w);  // may destroy the window: touch it no more
};

// Indexed by the primary style bits; anything unknown acts as a push button.
constexpr std::array<ButtonStyle, 3> styles{{
    {WidgetKind::push_button, click_push},     // BS_PUSHBUTTON
    {WidgetKind::check_box, notify_owner},     // BS_CHECKBOX: the owner sets the mark
    {WidgetKind::check_box, click_autocheck},  // BS_AUTOCHECKBOX
}};

const ButtonStyle& style_of(ULONG style) {
  const ULONG index = style & BS_PRIMARYSTYLES;
  return index < styles.size() ? styles[index] : styles[BS_PUSHBUTTON];
}

void set_pressed(Window& w, bool pressed) {
  w.control.pressed = pressed;
  core().backend->set_pressed(w.hwnd, pressed);
}

MRESULT button_wm_button1down(HWND hwnd) {
  Window* w = find(hwnd);
  if (w == nullptr || (w->style & WS_DISABLED)) return MRFROMLONG(TRUE);
  set_pressed(*w, true);
  core().capture = hwnd;
  if (!(w->style & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT button_wm_button1up(HWND hwnd, MPARAM mp1) {
  Window* w = find(hwnd);
  if (w == nullptr || !w->control.pressed) return MRFROMLONG(TRUE);
  if (core().capture == hwnd) core().capture = 0;
  set_pressed(*w, false);
  const int x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const int y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  const bool inside = x >= 0 && y >= 0 && x < w->rect.cx && y < w->rect.cy;
  if (inside) style_of(w->style).clicked(*w);
  return MRFROMLONG(TRUE);
}

MRESULT button_bm_querycheck(HWND hwnd) {
  const Window* w = find(hwnd);
  return MRFROMLONG(w && w->control.checked ? 1 : 0);
}

MRESULT button_bm_setcheck(HWND hwnd, MPARAM mp1) {
  Window* w = find(hwnd);
  if (w == nullptr) return MRFROMLONG(0);
  const bool previous = w->control.checked;
  set_check(*w, SHORT1FROMMP(mp1) != 0);
  return MRFROMLONG(previous ? 1 : 0);
}

MRESULT button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_BUTTON1DOWN: return button_wm_button1down(hwnd);
    case WM_BUTTON1UP: return button_wm_button1up(hwnd, mp1);
    case BM_QUERYCHECK: return button_bm_querycheck(hwnd);
    case BM_SETCHECK: return button_bm_setcheck(hwnd, mp1);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

WidgetKind button_kind(ULONG style) { return style_of(style).kind; }

}  // namespace

const ClassDescription button_class{WC_BUTTON, button_proc, button_kind};

}  // namespace pm::detail
