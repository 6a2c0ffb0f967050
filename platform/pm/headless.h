// A way into the window core for the tests and the key driver: look at the
// window tree as the core holds it, click controls the way a mouse would, and
// run the message loop until everything that was started has finished. It
// never reaches around the core: a click is a button-down and a button-up
// posted through pm::input_button, so subclass procedures see it first.
//
// Main thread only, like the window procedures.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/dialog_template.h"
#include "platform/pm/pm.h"

namespace pm {

struct PixelRect {
  int x, y, cx, cy;  // origin at the lower left of the parent, y up
};

// How many times the alarm sounded on the headless backend since WinInitialize.
int alarm_count();

// The window's children in creation order; empty for a stale handle.
std::vector<os2::HWND> children(os2::HWND hwnd);
std::string class_name(os2::HWND hwnd);
os2::ULONG style(os2::HWND hwnd);
os2::USHORT window_id(os2::HWND hwnd);
// The current text; for an entry field what the user typed, if anything.
std::string text(os2::HWND hwnd);
std::optional<PixelRect> rect(os2::HWND hwnd);
std::vector<os2::PresParam> presparams(os2::HWND hwnd);
bool checked(os2::HWND hwnd);
bool pressed(os2::HWND hwnd);
// The first descendant of `parent` (depth first, creation order) whose label
// is `text` now; NULLHANDLE if there is none. An entry field's text is what
// it holds, not a label, so entry fields are never found: the display "0"
// does not hide the key "0".
os2::HWND find_by_text(os2::HWND parent, std::string_view text);

// Mouse button 1 or 2 down and up at the centre of the control. The messages
// are only posted; run_until_idle (or the program's loop) delivers them.
// `keys`: the KC_SHIFT, KC_CTRL, KC_ALT held during the click.
bool click(os2::HWND hwnd, int button, os2::USHORT keys = 0);
// Headless backend only: the next popup menu (keypad.h) picks its first item
// that begins with `item`, as a user would click it. How many menus have been
// shown, and whether the last one had the chosen item.
void choose_menu_item(std::string_view item);
int menus_shown();
bool menu_choice_found();
// Headless backend only: the user types `text` into an entry field, replacing
// what it showed.
bool type_text(os2::HWND hwnd, std::string_view text);

// A key typed on the keyboard while `frame` is the active window, as the
// display gives it (pm::input_key); only posted, like a click.
bool type_key(os2::HWND frame, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key = 0);
// Headless backend only: the clipboard that Ctrl+V pastes from, and what
// Ctrl+C left in the clipboard and in the primary selection.
bool set_clipboard(std::string_view text);
std::string clipboard();
std::string primary_selection();

// Dispatches messages until the queue is empty and every thread of the
// program is quiet (dos::threads_quiet). Returns false, leaving WM_QUIT at the
// head of the queue, as soon as WM_QUIT is next.
bool run_until_idle(os2::HAB hab);

// A clock for the core's timers that moves only when told, so that a test
// waits for a timer without waiting: while it lives, a timer is due once
// advance() has moved the clock to its time, and its WM_TIMER is the next
// message the queue gives when nothing else is queued. It starts at the real
// time it was made; the steady clock is back when it goes.
class ManualClock {
 public:
  ManualClock();
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  void advance(std::chrono::milliseconds by);

 private:
  std::chrono::steady_clock::time_point now_;
};

// True while the innermost message being delivered came by WinSendMsg,
// false when it came from the queue by WinDispatchMsg.
bool in_send();

// Lets a test watch the end of things in the order they happen.
enum class Lifecycle { window_destroyed, queue_destroyed, terminated };
void set_lifecycle_observer(std::function<void(Lifecycle, os2::HWND)> observer);

}  // namespace pm
