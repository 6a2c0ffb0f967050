// What headless.h promises: reading the window tree, clicking, typing and
// running the loop until the program is idle.
#include "platform/pm/headless.h"

#include "platform/dos/dos.h"
#include "platform/pm/core.h"
#include "platform/pm/headless_backend.h"

namespace pm {

using namespace detail;

namespace {

// Null for a stale handle and on any other thread; the readers below turn that into an empty
// value, 0 or false.
const Window* window(os2::HWND hwnd) { return on_main_thread() ? find(hwnd) : nullptr; }

// Null when the core runs on another backend, so the calls that need the headless one then do
// nothing or return an empty result.
HeadlessBackend* headless() { return dynamic_cast<HeadlessBackend*>(core().backend.get()); }

}  // namespace

int alarm_count() {
  const HeadlessBackend* b = headless();
  return b ? b->alarms() : 0;
}

std::vector<os2::HWND> children(os2::HWND hwnd) {
  // The list is returned as a copy, so a caller may create or destroy windows while going through
  // it.
  if (hwnd == os2::HWND_DESKTOP && on_main_thread()) return core().top_level;
  const Window* w = window(hwnd);
  return w ? w->children : std::vector<os2::HWND>{};
}

std::string class_name(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  return w ? w->window_class->name : std::string();
}

os2::ULONG style(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  return w ? w->style : 0;
}

// 0 stands for a stale handle as well as for a window whose id is 0.
os2::USHORT window_id(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  return w ? w->id : 0;
}

std::string text(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  if (w == nullptr) return {};
  if (w->kind == WidgetKind::entry_field) {
    // Typed text is held by the backend, so it is asked first. A field the user emptied yields an
    // empty string, not nullopt, and so does not fall back to the core's text.
    if (std::optional<std::string> typed = core().backend->typed_text(hwnd)) return *typed;
  }
  return w->text;
}

std::optional<PixelRect> rect(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  if (w == nullptr) return std::nullopt;
  return w->rect;
}

std::vector<os2::PresParam> presparams(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  return w ? w->presparams : std::vector<os2::PresParam>{};
}

bool checked(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  return w && w->control.checked;
}

bool pressed(os2::HWND hwnd) {
  const Window* w = window(hwnd);
  return w && w->control.pressed;
}

// `parent` itself is not compared. Each child is tested before its own descendants, and the match
// is exact, so "1" does not find "10".
os2::HWND find_by_text(os2::HWND parent, std::string_view wanted) {
  for (os2::HWND child : children(parent)) {
    const Window* w = window(child);
    if (w->kind != WidgetKind::entry_field && w->text == wanted) return child;
    if (os2::HWND found = find_by_text(child, wanted)) return found;
  }
  return 0;
}

bool click(os2::HWND hwnd, int button, os2::USHORT keys) {
  const Window* w = window(hwnd);
  if (w == nullptr || (button != 1 && button != 2)) return false;
  // Relative to the control's own lower left corner, so the rectangle's x and y stay out of it: a
  // control 25 wide is clicked at x = 12.
  const int x = w->rect.cx / 2;
  const int y = w->rect.cy / 2;
  input_button(hwnd, button == 1 ? os2::WM_BUTTON1DOWN : os2::WM_BUTTON2DOWN, x, y, keys);
  input_button(hwnd, button == 1 ? os2::WM_BUTTON1UP : os2::WM_BUTTON2UP, x, y, keys);
  return true;
}

void choose_menu_item(std::string_view item) {
  if (HeadlessBackend* b = headless()) b->choose_menu_item(item);
}

int menus_shown() {
  const HeadlessBackend* b = headless();
  return b ? b->menus_shown() : 0;
}

bool menu_choice_found() {
  const HeadlessBackend* b = headless();
  return b && b->menu_choice_found();
}

bool type_text(os2::HWND hwnd, std::string_view typed) {
  HeadlessBackend* b = headless();
  return window(hwnd) && b && b->type(hwnd, typed);
}

// True means only that the frame exists and the key was handed on; which window gets it is settled
// when the message is delivered.
bool type_key(os2::HWND frame, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key) {
  if (window(frame) == nullptr) return false;
  input_key(frame, flags, character, virtual_key);
  return true;
}

bool set_clipboard(std::string_view text) {
  HeadlessBackend* b = headless();
  if (b != nullptr) b->set_clipboard(text);
  return b != nullptr;
}

std::string clipboard() {
  const HeadlessBackend* b = headless();
  return b ? b->clipboard() : std::string();
}

std::string primary_selection() {
  const HeadlessBackend* b = headless();
  return b ? b->primary() : std::string();
}

// Threads are looked at before the queue: a worker posts before it waits,
// so quiet threads and then an empty queue mean nothing is in flight.
bool run_until_idle(os2::HAB hab) {
  // Another thread gets true at once, with nothing dispatched.
  if (!on_main_thread()) return true;
  os2::QMSG m{};
  for (;;) {
    // Looking without removing first is what leaves WM_QUIT in the queue for the caller's own
    // loop; any other message is then taken out and dispatched.
    while (os2::WinPeekMsg(hab, &m, 0, 0, 0, os2::PM_NOREMOVE)) {
      if (m.msg == os2::WM_QUIT) return false;
      os2::WinPeekMsg(hab, &m, 0, 0, 0, os2::PM_REMOVE);
      os2::WinDispatchMsg(hab, &m);
    }
    // This comes before the last look at the queue, so a message posted from here is still
    // delivered before the loop can end.
    detail::run_after_drawing();
    // Read before the queue is looked at again. The other way round, a worker could post and fall
    // quiet between the two checks, and its message would be left behind an answer of idle.
    const bool quiet = dos::threads_quiet();
    if (os2::WinPeekMsg(hab, &m, 0, 0, 0, os2::PM_NOREMOVE)) continue;
    if (quiet) return true;
    // The queue is empty but a thread is still at work: wait for a change instead of spinning,
    // then check both again.
    dos::wait_for_thread_change(10);
  }
}

}  // namespace pm
