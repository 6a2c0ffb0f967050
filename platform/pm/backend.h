// The one interface between the window core and whatever shows the windows.
// The core owns every window's state and behaviour; a backend only mirrors it
// (creates a widget, draws text, check marks and pressed looks, rings the bell)
// and feeds input back through the pm::input_* calls below. Every entry has a
// do-nothing default, so the headless backend overrides almost nothing.
// Only the FLTK backend (backend_fltk.cpp and the fltk_*.cpp files it is made
// of) includes FLTK; the core and the programs never do.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pm/dialog_template.h"
#include "platform/pm/placement.h"
#include "platform/pm/pm.h"

namespace pm {

struct FontMetrics {
  int average_char_width;  // pixels
  int char_height;         // pixels
};

struct Rgb {
  std::uint8_t r, g, b;
};

enum class WidgetKind { frame, client, push_button, check_box, entry_field, text_view };

// A window as a backend sees it when it is created. Rectangles are pixels in
// the core's coordinates: origin at the lower left of the parent, y up; for a
// frame, the parent is the desktop and the rectangle is the frame's interior
// (the window manager adds its title bar and border outside it).
struct WidgetInfo {
  os2::HWND hwnd;
  os2::HWND parent;  // NULLHANDLE for a frame on the desktop
  WidgetKind kind;
  int x, y, cx, cy;
  std::string text;
  os2::ULONG style;
  os2::ULONG frame_flags;
  std::optional<Rgb> foreground;
  std::optional<Rgb> background;
  std::optional<Rgb> disabled_background;
};

// Where a widget of a frame is drawn: the X window it is drawn in (0 when
// there is none), and its place in that window's pixels, top left origin, as
// tools that drive the program from outside (xdotool) take them.
struct WidgetPlace {
  unsigned long x_window;
  WidgetKind kind;
  int x, y, cx, cy;
  std::string text;  // a button's label, an entry field's contents
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Connects to the display. On failure returns false and sets `error` to one
  // line that says why.
  virtual bool open(std::string_view program_name, std::string& error) = 0;
  virtual void close() {}
  virtual FontMetrics font_metrics() = 0;
  virtual void create(const WidgetInfo&) {}
  virtual void destroy(os2::HWND) {}
  virtual void show(os2::HWND) {}  // a frame, once its children are built
  // The screen and a frame's place on it (placement.h): top left origin,
  // the frame's interior. nullopt: no screen (headless).
  virtual std::optional<ScreenSize> screen_size() { return std::nullopt; }
  virtual std::optional<std::pair<int, int>> frame_origin(os2::HWND) { return std::nullopt; }
  virtual void move_frame(os2::HWND, int /*left*/, int /*top*/) {}
  // The frame's widgets, the frame first; empty for a window that is not a
  // shown frame, or a backend without a display.
  virtual std::vector<WidgetPlace> widget_places(os2::HWND) const { return {}; }
  virtual void set_text(os2::HWND, std::string_view) {}
  // The text the user may have typed into an entry field; nullopt: unchanged.
  virtual std::optional<std::string> typed_text(os2::HWND) { return std::nullopt; }
  virtual void set_checked(os2::HWND, bool) {}
  virtual void set_pressed(os2::HWND, bool) {}
  virtual void set_icon(os2::HWND, const os2::IconImage&) {}
  virtual void set_focus(os2::HWND) {}
  // A frame's pointer: the desktop's busy pointer, or the usual one.
  virtual void set_busy_pointer(os2::HWND /*frame*/, bool /*busy*/) {}
  // A text view (textview.h): the oldest `count` lines go; `line` comes last
  // and is brought into view.
  virtual void drop_lines(os2::HWND, std::size_t /*count*/) {}
  virtual void append_line(os2::HWND, std::string_view /*line*/) {}
  virtual void alarm() {}
  virtual void set_tooltip(os2::HWND, std::string_view) {}
  // A popup menu of `items` for the control: at the pointer, or below the
  // control when the keyboard asked. Blocks until an item is picked (its
  // index) or the menu is dismissed (nullopt).
  virtual std::optional<std::size_t> popup_menu(os2::HWND /*control*/, std::span<const std::string_view> /*items*/,
                                                bool /*at_pointer*/) {
    return std::nullopt;
  }
  // An entry field's corner note (keypad.h); empty: none.
  virtual void set_note(os2::HWND, std::string_view) {}
  // The clipboard and the primary selection both get `text`.
  virtual void copy_text(std::string_view) {}
  // Asks for the clipboard's text, which comes later through input_paste
  // (never, when the clipboard holds no text).
  virtual void request_paste(os2::HWND /*frame*/) {}
  // Main thread only: blocks until input arrived or wake() was called.
  virtual void wait() = 0;
  // As wait(), and returns after `limit` at the latest: a timer is due then.
  virtual void wait_at_most(std::chrono::milliseconds /*limit*/) { wait(); }
  // Main thread: takes the input that has arrived, and draws what is due,
  // without blocking. The core calls it between posted messages while they
  // keep coming, so input is served however full the queue stays.
  virtual void poll() {}
  // Any thread: makes a wait() in progress, or the next one, return.
  virtual void wake() = 0;
};

// The window core's description of the widgets (widget_listing.cpp): with
// TOVALIN_GEOMETRY set in the environment, which only the end-to-end tests
// and the benchmarks do, each frame as it is shown has its widgets listed on
// standard error, one line each, tab separated:
//   tovalin-geometry WINDOW KIND X Y W H TEXT
// for tools that find the keys on the screen; not a message for the user.
inline constexpr std::string_view geometry_listing = "tovalin-geometry";

// Chooses the backend; call before WinInitialize. Without a call the FLTK
// backend is used.
void use_backend(std::unique_ptr<Backend> backend);
std::unique_ptr<Backend> make_fltk_backend();
std::unique_ptr<Backend> make_headless_backend();

// Why the last WinInitialize failed (the backend could not open its display),
// in one line; empty when it did not fail.
std::string initialize_error();

// Input from a backend, on the main thread. Each posts the matching message to
// the window so that subclass procedures see it first. x and y are pixels in
// the window's own coordinates, origin lower left.
// `keys` are the KC_SHIFT, KC_CTRL, KC_ALT held, in the high half of mp2.
void input_button(os2::HWND hwnd, os2::ULONG msg, int x, int y, os2::USHORT keys = 0);  // WM_BUTTON1DOWN ...
void input_close(os2::HWND frame);  // the window manager asked the frame to close
// A key on the keyboard, as WM_CHAR (flags KC_*, the character, a VK_* code).
void input_char(os2::HWND hwnd, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key);
// A key typed in `frame` with no native control taking it: WM_CHAR to the
// window with the focus when that is in the frame, else to the frame.
void input_key(os2::HWND frame, os2::USHORT flags, os2::USHORT character, os2::USHORT virtual_key);
// The window manager gave the keyboard to `frame` (active) or took it away:
// WM_ACTIVATE to the frame, which gives the focus back to the window in it
// that had it last.
void input_activate(os2::HWND frame, bool active);
// The clipboard's text that request_paste asked for on behalf of `frame`.
void input_paste(os2::HWND frame, std::string_view text);
// The frame's first drawing has reached the screen (a backend without one:
// the frame was shown): WM_PAINT, once, to its client window, so that work
// which can wait until the window is on show is done after it.
void input_first_drawn(os2::HWND frame);

}  // namespace pm
