// The few things the FLTK backend says to the X server itself, because FLTK
// has no call for them: connecting without letting FLTK end the process when
// there is no display, the height of the desktop (for its y-up coordinates),
// the resolution settings the keypad scales with, and the window manager
// hints that keep a frame's decorations as its frame creation flags ask.
#pragma once

#include <optional>
#include <string>

#include "platform/pm/pm.h"

class Fl_Window;

namespace pm::fltk {

// Connects FLTK to $DISPLAY. On failure returns false with one line in `error`.
bool open_display(std::string& error);
int desktop_width();
int desktop_height();
// The display's X resource (as xrdb sets it) by name and class, such as
// "Xft.dpi" and "Xft.Dpi"; nullopt when it is not set.
std::optional<std::string> x_resource(const char* name, const char* resource_class);
// The screen's resolution from its size in millimetres; nullopt when the
// server gives no size.
std::optional<double> screen_dpi();
// Whether X input is waiting, in Xlib's queue or on the connection, without
// reading it.
bool input_waiting();
// The X window of a shown window; 0 before it is shown.
unsigned long x_window_id(const Fl_Window& window);
// Title bar, system menu, minimise and maximise buttons and border as the
// FCF_ flags ask; moving and closing always, resizing never (the core keeps
// every window's size). The window must be shown.
void set_decorations(const Fl_Window& window, os2::ULONG frame_flags);

}  // namespace pm::fltk
