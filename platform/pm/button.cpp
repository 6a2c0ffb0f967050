// WC_BUTTON: push buttons and check boxes (a check box is a button style).
// Button 1 down presses the control and captures the pointer; button 1 up
// over the control releases it and reports the click to the owner as the
// style says. Button 2 does nothing here, so that a subclass procedure may
// give it a meaning of its own. A click by the keyboard (BM_CLICK, or a key
// of the frame's accelerator table) reports at once and shows the control
// pressed for a moment, released by a timer of its own.
#include <array>

#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;

constexpr ULONG flash_timer = 0xfff0;  // above any id a program may choose
constexpr ULONG flash_ms = 100;

// `source`: CMDSRC_PUSHBUTTON for the mouse, CMDSRC_ACCELERATOR for a key.
bool click_push(Window& w, USHORT source) {
  const BOOL by_mouse = source == CMDSRC_PUSHBUTTON;
  return WinPostMsg(w.owner, WM_COMMAND, MPFROMSHORT(w.id), MPFROM2SHORT(source, by_mouse));
}

bool notify_owner(Window& w, USHORT) {
  WinSendMsg(w.owner, WM_CONTROL, MPFROM2SHORT(w.id, BN_CLICKED), reinterpret_cast<MPARAM>(w.hwnd));
  return true;
}

void set_check(Window& w, bool checked) {
  w.control.checked = checked;
  core().backend->set_checked(w.hwnd, checked);
}

bool click_autocheck(Window& w, USHORT source) {
  set_check(w, !w.control.checked);
  return notify_owner(w, source);
}

struct ButtonStyle {
  WidgetKind kind;
  bool (*clicked)(Window& w, USHORT source);  // may destroy the window: touch it no more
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
  if (w->style & BS_NOPOINTERFOCUS) {
    pointer_focus_to_parent(hwnd);
  } else {
    WinSetFocus(HWND_DESKTOP, hwnd);
  }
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
  if (inside) style_of(w->style).clicked(*w, CMDSRC_PUSHBUTTON);
  return MRFROMLONG(TRUE);
}

// Pressed now, released by the timer unless the mouse holds it by then.
void flash(Window& w) {
  set_pressed(w, true);
  WinStartTimer(0, w.hwnd, flash_timer, flash_ms);
}

MRESULT button_wm_timer(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (SHORT1FROMMP(mp1) != flash_timer) return WinDefWindowProc(hwnd, WM_TIMER, mp1, mp2);
  WinStopTimer(0, hwnd, flash_timer);
  Window* w = find(hwnd);
  if (w != nullptr && core().capture != hwnd) set_pressed(*w, false);
  return nullptr;
}

bool click_by_keyboard(HWND hwnd, USHORT source) {
  Window* w = find(hwnd);
  if (w == nullptr || (w->style & WS_DISABLED)) return true;
  flash(*w);
  return style_of(w->style).clicked(*w, source);
}

MRESULT button_bm_click(HWND hwnd) {
  click_by_keyboard(hwnd, CMDSRC_PUSHBUTTON);
  return nullptr;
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
    case WM_TIMER: return button_wm_timer(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: return button_wm_button1down(hwnd);
    case WM_BUTTON1UP: return button_wm_button1up(hwnd, mp1);
    case BM_CLICK: return button_bm_click(hwnd);
    case BM_QUERYCHECK: return button_bm_querycheck(hwnd);
    case BM_SETCHECK: return button_bm_setcheck(hwnd, mp1);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

WidgetKind button_kind(ULONG style) { return style_of(style).kind; }

}  // namespace

const ClassDescription button_class{WC_BUTTON, button_proc, button_kind};

// A push button reports with the accelerator's source; a check box toggles
// through BM_CLICK, which a subclass procedure sees, as it sees a click.
bool keyboard_click(HWND button) {
  const Window* w = find(button);
  if (w == nullptr) return true;
  if (w->kind == WidgetKind::push_button) return click_by_keyboard(button, CMDSRC_ACCELERATOR);
  if (w->kind == WidgetKind::check_box) {
    WinSendMsg(button, BM_CLICK, nullptr, nullptr);
    return true;
  }
  return post(frame_of(button), WM_COMMAND, MPFROMSHORT(w->id), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
}

}  // namespace pm::detail
