// X11 calls under the FLTK backend. The decorations go through the Motif
// window manager hints, which the common window managers honour.
#include "platform/pm/fltk_x11.h"

#include "platform/pm/fltk_fonts.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xresource.h>
#include <poll.h>

#include <array>
#include <cstdlib>

namespace pm::fltk {

namespace {

// The _MOTIF_WM_HINTS property: flags, functions, decorations, input mode, status.
constexpr long hints_functions = 1L << 0;
constexpr long hints_decorations = 1L << 1;
constexpr long func_move = 1L << 2;
constexpr long func_minimize = 1L << 3;
constexpr long func_maximize = 1L << 4;
constexpr long func_close = 1L << 5;
constexpr long decor_border = 1L << 1;
constexpr long decor_title = 1L << 3;
constexpr long decor_menu = 1L << 4;
constexpr long decor_minimize = 1L << 5;
constexpr long decor_maximize = 1L << 6;

// One row of the table below: when `flag` is set in a frame's creation flags, both masks are ORed
// into the property.
struct FlagHints {
  os2::ULONG flag;
  long functions;
  long decorations;
};

// FCF_TITLEBAR with FCF_MINBUTTON, for example, gives functions 4 | 32 | 8 = 44 (move and close
// are always in) and decorations 8 | 32 = 40. Either border flag alone is enough for the border.
constexpr std::array<FlagHints, 6> flag_hints{{
    {os2::FCF_TITLEBAR, 0, decor_title},
    {os2::FCF_SYSMENU, 0, decor_menu},
    {os2::FCF_MINBUTTON, func_minimize, decor_minimize},
    {os2::FCF_MAXBUTTON, func_maximize, decor_maximize},
    {os2::FCF_BORDER, 0, decor_border},
    {os2::FCF_SIZEBORDER, 0, decor_border},  // the core cannot follow a new size
}};

}  // namespace

bool open_display(std::string& error) {
  // A second call keeps the connection that is already open.
  if (fl_display != nullptr) return true;
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    error = "cannot open a display (DISPLAY is not set)";
    return false;
  }
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    error = std::string("cannot open display '") + name + "'";
    return false;
  }
  // FLTK works on this connection from here on, and fl_display is set, which the test at the top
  // relies on.
  fl_open_display(display);
  use_kept_fonts(display);  // before FLTK opens a font
  return true;
}

int desktop_width() { return DisplayWidth(fl_display, fl_screen); }
int desktop_height() { return DisplayHeight(fl_display, fl_screen); }

std::optional<std::string> x_resource(const char* name, const char* resource_class) {
  // Xlib owns this string and read it when the connection was opened, so a later change by xrdb is
  // not seen here.
  const char* resources = XResourceManagerString(fl_display);
  if (resources == nullptr) return std::nullopt;
  XrmInitialize();
  const XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  std::optional<std::string> found;
  // The value points into the database, so it is copied before the database is destroyed. Its size
  // counts the closing NUL: "96" has size 3, and 2 characters are kept.
  if (XrmGetResource(database, name, resource_class, &type, &value) && value.addr != nullptr)
    found = std::string(value.addr, value.size > 0 ? value.size - 1 : 0);
  XrmDestroyDatabase(database);
  return found;
}

std::optional<double> screen_dpi() {
  const int millimetres = DisplayWidthMM(fl_display, fl_screen);
  if (millimetres <= 0) return std::nullopt;
  // 25.4 mm to the inch: 1920 pixels across 508 mm give 96 dpi.
  return DisplayWidth(fl_display, fl_screen) * 25.4 / millimetres;
}

bool input_waiting() {
  if (fl_display == nullptr) return false;
  // Events Xlib has already read are no longer on the socket, so poll alone would miss them.
  if (XQLength(fl_display) > 0) return true;
  pollfd fd{ConnectionNumber(fl_display), POLLIN, 0};
  // A timeout of 0 returns at once; a failed poll (-1) counts as no input.
  return ::poll(&fd, 1, 0) > 0;
}

unsigned long x_window_id(const Fl_Window& window) { return fl_xid(&window); }

void set_decorations(const Fl_Window& window, os2::ULONG frame_flags) {
  const Window xid = fl_xid(&window);
  if (xid == 0) return;
  // In the property's order: flags, functions, decorations, input mode, status. With no matching
  // frame flag the decorations stay 0, which asks for none.
  std::array<long, 5> hints{hints_functions | hints_decorations, func_move | func_close, 0, 0, 0};
  for (const FlagHints& f : flag_hints) {
    if ((frame_flags & f.flag) == 0) continue;
    hints[1] |= f.functions;
    hints[2] |= f.decorations;
  }
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  // For format 32 Xlib reads an array of long, even where a long has 64 bits; the elements must
  // therefore stay long.
  XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints.data()), static_cast<int>(hints.size()));
  XFlush(fl_display);
}

}  // namespace pm::fltk
