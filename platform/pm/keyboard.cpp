// The keypad's keyboard. A WM_CHAR on its way to a window of a frame with an
// accelerator table is looked at before it is delivered: the clipboard keys
// copy or paste, and a key of the table presses the control with the
// table's command id as a click would, drawn pressed for a moment. Tab and
// Shift+Tab move the focus over the frame's controls that are tab stops (the
// keys: a focus ring shows which), and Space or Enter presses the key that
// has it, as on any desktop; a click on a key gives the keyboard back to the
// keypad, and the ring goes. An entry field, or a text view, gets its keys
// as they are: the user types there.
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/pm/core.h"
#include "platform/pm/keypad.h"

namespace pm::detail {

namespace {

using namespace os2;

enum class ClipboardKey { none, copy, paste };

struct ClipboardChord {
  USHORT flags;  // KC_CTRL, KC_SHIFT, with KC_CHAR or KC_VIRTUALKEY
  USHORT key;    // the character, or the VK_* code
  ClipboardKey action;
};

// The desktop's keys and the system's own older ones.
constexpr ClipboardChord clipboard_chords[] = {
    {KC_CHAR | KC_CTRL, 'c', ClipboardKey::copy},
    {KC_CHAR | KC_CTRL, 'v', ClipboardKey::paste},
    {KC_VIRTUALKEY | KC_CTRL, VK_INSERT, ClipboardKey::copy},
    {KC_VIRTUALKEY | KC_SHIFT, VK_INSERT, ClipboardKey::paste},
};

ClipboardKey clipboard_key(USHORT flags, USHORT character, USHORT virtual_key) {
  const USHORT held = flags & (KC_SHIFT | KC_CTRL | KC_ALT);
  for (const ClipboardChord& c : clipboard_chords) {
    const USHORT kind = c.flags & (KC_CHAR | KC_VIRTUALKEY);
    const USHORT code = kind == KC_CHAR ? static_cast<USHORT>(character | 0x20) : virtual_key;
    if ((flags & kind) && held == (c.flags & ~kind) && code == c.key) return c.action;
  }
  return ClipboardKey::none;
}

HWND first_of_kind(HWND parent, WidgetKind kind) {
  const Window* p = find(parent);
  if (p == nullptr) return 0;
  for (HWND child : p->children) {
    const Window* w = find(child);
    if (w != nullptr && w->kind == kind) return child;
    if (HWND found = first_of_kind(child, kind)) return found;
  }
  return 0;
}

HWND control_with_id(HWND parent, USHORT id) {
  const Window* p = find(parent);
  if (p == nullptr) return 0;
  for (HWND child : p->children) {
    if (find(child)->id == id) return child;
    if (HWND found = control_with_id(child, id)) return found;
  }
  return 0;
}

// The windows Tab visits, in creation order: visible, enabled tab stops that
// are controls to press (a read-only field is only looked at).
void collect_tab_stops(HWND parent, std::vector<HWND>& stops) {
  const Window* p = find(parent);
  if (p == nullptr) return;
  for (HWND child : p->children) {
    const Window* w = find(child);
    if (w == nullptr || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) continue;
    const bool control = w->kind == WidgetKind::push_button || w->kind == WidgetKind::check_box;
    if (control && (w->style & WS_TABSTOP)) stops.push_back(child);
    collect_tab_stops(child, stops);
  }
}

bool is_tab(USHORT flags, USHORT virtual_key) {
  return (flags & KC_VIRTUALKEY) && virtual_key == VK_TAB && !(flags & (KC_CTRL | KC_ALT));
}

// Tab: the next tab stop after the focus, Shift+Tab the one before, round
// the frame; from a focus that is none of them, the first or the last.
void move_focus(HWND frame, bool back) {
  std::vector<HWND> stops;
  collect_tab_stops(frame, stops);
  if (stops.empty()) return;
  const auto at = std::find(stops.begin(), stops.end(), core().focus);
  const std::size_t n = stops.size();
  std::size_t next = back ? n - 1 : 0;
  if (at != stops.end()) {
    const auto i = static_cast<std::size_t>(at - stops.begin());
    next = back ? (i + n - 1) % n : (i + 1) % n;
  }
  WinSetFocus(HWND_DESKTOP, stops[next]);
}

// Space or Enter, without Ctrl or Alt, on a control that has the focus.
bool presses_focused(const Window& target, USHORT flags, USHORT character, USHORT virtual_key) {
  if (target.kind != WidgetKind::push_button && target.kind != WidgetKind::check_box) return false;
  if (flags & (KC_CTRL | KC_ALT)) return false;
  if ((flags & KC_VIRTUALKEY) && (virtual_key == VK_NEWLINE || virtual_key == VK_ENTER || virtual_key == VK_SPACE))
    return true;
  return (flags & KC_CHAR) && character == ' ';
}

std::string (*copy_source)() = nullptr;

void copy_display(HWND frame) {
  const HWND display = first_of_kind(frame, WidgetKind::entry_field);
  if (display == 0) return;
  const std::string known = copy_source != nullptr ? copy_source() : std::string();
  core().backend->copy_text(known.empty() ? pm::text(display) : known);
}

}  // namespace

// A control of the frame with that id is pressed as the keyboard presses it;
// a command that names none goes to the frame, as the system does it.
bool press_command(HWND frame, USHORT id) {
  const HWND control = control_with_id(frame, id);
  if (control == 0) return post(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  return keyboard_click(control);
}

bool keyboard_step(const QMSG& msg) {
  const Window* target = find(msg.hwnd);
  if (target == nullptr || target->kind == WidgetKind::entry_field || target->kind == WidgetKind::text_view)
    return false;
  const HWND frame = frame_of(msg.hwnd);
  const Window* f = find(frame);
  if (f == nullptr || f->accelerators == 0) return false;
  const USHORT flags = SHORT1FROMMP(msg.mp1);
  if (flags & KC_KEYUP) return false;
  const USHORT character = SHORT1FROMMP(msg.mp2), virtual_key = SHORT2FROMMP(msg.mp2);
  if (is_tab(flags, virtual_key)) {
    move_focus(frame, (flags & KC_SHIFT) != 0);
    return true;
  }
  if (presses_focused(*target, flags, character, virtual_key)) {
    keyboard_click(msg.hwnd);
    return true;
  }
  switch (clipboard_key(flags, character, virtual_key)) {
    case ClipboardKey::copy: copy_display(frame); return true;
    case ClipboardKey::paste: core().backend->request_paste(frame); return true;
    case ClipboardKey::none: break;
  }
  QMSG translated = msg;
  if (!WinTranslateAccel(0, frame, f->accelerators, &translated)) return false;
  press_command(frame, SHORT1FROMMP(translated.mp1));
  return true;
}

}  // namespace pm::detail

namespace pm {
void set_copy_source(std::string (*source)()) { detail::copy_source = source; }
}  // namespace pm

namespace pm {

using namespace detail;

namespace {

bool line_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && line_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && line_space(text.back())) text.remove_suffix(1);
  return text;
}

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool set_paste_keys(os2::HWND frame, os2::HACCEL keys) {
  Window* w = on_main_thread() ? find(frame) : nullptr;
  if (w == nullptr || (keys != 0 && !core().accelerator_tables.contains(keys))) return false;
  w->paste_keys = keys;
  return true;
}

// One character after the other, each as a typed key: what the program would
// refuse from the key it refuses itself. A character of several bytes is one
// refusal; once the queue is full the rest is refused at once.
void input_paste(os2::HWND frame, std::string_view text) {
  if (!on_main_thread()) return;
  for (const char c : trimmed(text)) {
    const Window* f = find(frame);
    if (f == nullptr || f->paste_keys == 0) return;
    if (continuation_byte(c)) continue;
    os2::QMSG key{frame,
                  os2::WM_CHAR,
                  os2::MPFROM2SHORT(os2::KC_CHAR, 1),
                  os2::MPFROM2SHORT(static_cast<unsigned char>(c), 0),
                  0,
                  os2::POINTL{0, 0}};
    if (!os2::WinTranslateAccel(0, frame, f->paste_keys, &key)) {
      os2::WinAlarm(os2::HWND_DESKTOP, os2::WA_ERROR);
      continue;
    }
    if (!press_command(frame, os2::SHORT1FROMMP(key.mp1))) {
      os2::WinAlarm(os2::HWND_DESKTOP, os2::WA_ERROR);
      return;
    }
  }
}

}  // namespace pm
