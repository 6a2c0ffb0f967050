// The window tree: making and destroying windows, and the calls that read or
// change one window (text, id, procedure, focus). A handle is a number that is
// never reused, so a stale one finds nothing and every call on it fails.
#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

// A window whose parent is not found, as with the desktop, is listed in top_level, the same choice
// create_window makes when it adds one.
void unlink_from_parent(const Window& w) {
  Core& c = core();
  Window* parent = find(w.parent);
  std::vector<os2::HWND>& list = parent ? parent->children : c.top_level;
  std::erase(list, w.hwnd);
}

// Frees the Window, so no pointer to it may be used afterwards. The lock covers the live list
// alone, which is sorted and can therefore be searched by halves.
void forget(os2::HWND hwnd) {
  Core& c = core();
  {
    std::lock_guard guard(c.lock);
    auto it = std::lower_bound(c.live.begin(), c.live.end(), hwnd);
    if (it != c.live.end() && *it == hwnd) c.live.erase(it);
  }
  c.windows.erase(hwnd);
}

}  // namespace

// A copy of what the backend needs to make the widget, with the desktop given as a null parent.
// When a colour parameter occurs twice, the later one counts.
WidgetInfo widget_info(const Window& w) {
  WidgetInfo info{};
  info.hwnd = w.hwnd;
  info.parent = w.parent == os2::HWND_DESKTOP ? os2::NULLHANDLE : w.parent;
  info.kind = w.kind;
  info.x = w.rect.x;
  info.y = w.rect.y;
  info.cx = w.rect.cx;
  info.cy = w.rect.cy;
  info.text = w.text;
  info.style = w.style;
  info.frame_flags = w.frame_flags;
  for (const os2::PresParam& pp : w.presparams) {
    std::optional<Rgb> rgb = color_from_index(pp.value);
    switch (pp.id) {
      case os2::PP_FOREGROUNDCOLORINDEX: info.foreground = rgb; break;
      case os2::PP_BACKGROUNDCOLORINDEX: info.background = rgb; break;
      case os2::PP_DISABLEDBACKGROUNDCOLORINDEX: info.disabled_background = rgb; break;
      default: break;
    }
  }
  return info;
}

// The class and the parent are checked before a handle is taken, so a failure there leaves nothing
// to undo. After that the window is entered in the core, then made in the backend, and only then
// hears WM_CREATE.
os2::HWND create_window(const CreateParams& p) {
  Core& c = core();
  const WindowClass* cls = find_class(p.class_name);
  if (cls == nullptr) return 0;
  Window* parent = find(p.parent);
  if (p.parent != os2::HWND_DESKTOP && parent == nullptr) return 0;

  auto w = std::make_unique<Window>();
  const os2::HWND hwnd = c.next_handle++;
  w->hwnd = hwnd;
  w->window_class = cls;
  w->proc = cls->proc;
  w->id = p.id;
  // An owner that does not exist becomes 0 and the creation goes on, while an unknown parent makes
  // it fail.
  w->owner = (p.owner == os2::HWND_DESKTOP || find(p.owner)) ? p.owner : 0;
  w->parent = parent ? p.parent : os2::HWND_DESKTOP;
  w->text = p.text;
  w->style = p.style;
  w->frame_flags = p.frame_flags;
  w->presparams = p.presparams;
  w->rect = p.rect;
  w->kind = cls->kind(p.style);
  // Taken now because the next step moves the window into the table and leaves `w` empty.
  const WidgetInfo info = widget_info(*w);

  c.windows.emplace(hwnd, std::move(w));
  {
    std::lock_guard guard(c.lock);
    c.live.push_back(hwnd);  // handles only grow, so the list stays sorted
  }
  (parent ? parent->children : c.top_level).push_back(hwnd);
  // The widget must exist before WM_CREATE is sent: the procedure may already set its text or add
  // lines, and those calls go on to the backend.
  c.backend->create(info);

  // A window procedure refuses its creation by answering WM_CREATE with TRUE.
  if (os2::LONGFROMMR(os2::WinSendMsg(hwnd, os2::WM_CREATE, p.create_params, nullptr)) != 0) {
    // A refused window goes the ordinary way, so its procedure gets WM_DESTROY as well and can
    // release what it had set up.
    destroy_window(hwnd);
    return 0;
  }
  // The procedure may have destroyed its own window while handling WM_CREATE, so the handle is
  // looked up once more.
  return find(hwnd) ? hwnd : 0;
}

// WM_DESTROY reaches a window before its children, which go in creation
// order; the backend hears of the children before their parent.
void destroy_window(os2::HWND hwnd) {
  Core& c = core();
  Window* w = find(hwnd);
  if (w == nullptr || w->destroying) return;
  // Set before WM_DESTROY goes out: a procedure that destroys its window again from there returns
  // at the check above instead of recursing.
  w->destroying = true;
  os2::WinSendMsg(hwnd, os2::WM_DESTROY, nullptr, nullptr);
  if ((w = find(hwnd)) == nullptr) return;
  // A copy, because each child takes itself out of its parent's list as it goes, which would upset
  // a loop over the list itself.
  const std::vector<os2::HWND> children = w->children;
  for (os2::HWND child : children) destroy_window(child);
  if ((w = find(hwnd)) == nullptr) return;
  // From here on the order matters: the steps that read `w` come before forget, which frees it.
  // The notice goes out last, when the handle no longer finds a window.
  unlink_from_parent(*w);
  if (c.focus == hwnd) c.focus = 0;
  if (c.capture == hwnd) c.capture = 0;
  drop_timers(hwnd);
  drop_accelerator_tables(*w);
  c.backend->destroy(hwnd);
  forget(hwnd);
  notify(Lifecycle::window_destroyed, hwnd);
}

}  // namespace pm::detail

namespace os2 {

using namespace pm::detail;

// Presentation parameters are refused rather than ignored. The insert-behind window is not used: a
// new window goes to the end of its parent's list. ctldata reaches the procedure as mp1 of
// WM_CREATE, and for a frame it must point to a ULONG, which is read as the frame flags.
HWND WinCreateWindow(HWND parent, PCSZ class_name, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND, ULONG id, PVOID ctldata, PVOID presparams) {
  dos::park_if_suspended();
  if (!on_main_thread() || class_name == nullptr || presparams != nullptr) return 0;
  CreateParams p;
  p.parent = parent;
  p.owner = owner;
  p.class_name = class_name;
  p.text = text ? text : "";
  p.style = style;
  // Only the low 16 bits are kept, so 0x10001 is stored as 1.
  p.id = static_cast<USHORT>(id);
  p.rect = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx), static_cast<int>(cy)};
  const bool frame = std::string_view(class_name) == WC_FRAME;
  if (frame && ctldata) p.frame_flags = *static_cast<const ULONG*>(ctldata);
  p.create_params = ctldata;
  return create_window(p);
}

// TRUE also for a window already being destroyed, although the call then changes nothing.
BOOL WinDestroyWindow(HWND hwnd) {
  dos::park_if_suspended();
  if (!on_main_thread() || find(hwnd) == nullptr) return FALSE;
  destroy_window(hwnd);
  return TRUE;
}

// Looks at direct children only, or at the top-level windows for the desktop; where ids repeat,
// the one created first is found.
HWND WinWindowFromID(HWND parent, ULONG id) {
  dos::park_if_suspended();
  if (!on_main_thread()) return 0;
  const Window* p = find(parent);
  if (p == nullptr && parent != HWND_DESKTOP) return 0;
  const std::vector<HWND>& list = p ? p->children : core().top_level;
  for (HWND child : list)
    if (find(child)->id == id) return child;
  return 0;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ text) {
  dos::park_if_suspended();
  Window* w = on_main_thread() ? find(hwnd) : nullptr;
  if (w == nullptr) return FALSE;
  w->text = text ? text : "";
  core().backend->set_text(hwnd, w->text);
  return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG size, PCHAR buffer) {
  dos::park_if_suspended();
  Window* w = on_main_thread() ? find(hwnd) : nullptr;
  if (w == nullptr || buffer == nullptr || size <= 0) return 0;
  // What the user types is held by the backend, so the core's text of an entry field is brought up
  // to date here before it is copied.
  if (w->kind == pm::WidgetKind::entry_field) {
    if (std::optional<std::string> typed = core().backend->typed_text(hwnd)) w->text = *typed;
  }
  // One byte is kept for the NUL: "hello" with a size of 5 gives "hell" and the answer 4.
  const std::size_t n = std::min(w->text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, w->text.data(), n);
  buffer[n] = '\0';
  return static_cast<LONG>(n);
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  dos::park_if_suspended();
  const Window* w = on_main_thread() ? find(hwnd) : nullptr;
  return (w && index == QWS_ID) ? w->id : 0;
}

// Changes this one window and leaves its class alone. The caller needs the returned procedure to
// pass on messages it does not handle.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc) {
  dos::park_if_suspended();
  Window* w = on_main_thread() ? find(hwnd) : nullptr;
  if (w == nullptr || proc == nullptr) return nullptr;
  PFNWP previous = w->proc;
  w->proc = proc;
  return previous;
}

// The window losing the focus hears first (mp1: the one gaining it, mp2:
// FALSE), then the one gaining it (mp1: the one losing it, mp2: TRUE). A
// frame the focus leaves keeps the window that had it (frame_focus.cpp).
BOOL WinSetFocus(HWND, HWND hwnd) {
  dos::park_if_suspended();
  if (!on_main_thread()) return FALSE;
  Core& c = core();
  if (hwnd != 0 && find(hwnd) == nullptr) return FALSE;
  const HWND old = c.focus;
  if (old == hwnd) return TRUE;
  // Called while c.focus still names the old window; the change follows, so both procedures
  // already see the new focus if they ask for it.
  focus_moving(old, hwnd);
  c.focus = hwnd;
  if (find(old)) WinSendMsg(old, WM_SETFOCUS, reinterpret_cast<MPARAM>(hwnd), MPFROMLONG(FALSE));
  // Looked up again, since the procedure of the window losing the focus may have destroyed this
  // one.
  if (find(hwnd)) WinSendMsg(hwnd, WM_SETFOCUS, reinterpret_cast<MPARAM>(old), MPFROMLONG(TRUE));
  // Passes c.focus and not hwnd: either procedure may have moved the focus on, and the backend
  // must end up with the latest choice.
  c.backend->set_focus(c.focus);
  return TRUE;
}

HWND WinQueryFocus(HWND) {
  dos::park_if_suspended();
  return on_main_thread() ? core().focus : 0;
}

BOOL WinAlarm(HWND, ULONG) {
  dos::park_if_suspended();
  if (!on_main_thread()) return FALSE;
  core().backend->alarm();
  return TRUE;
}

}  // namespace os2
