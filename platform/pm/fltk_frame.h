// A frame window on the display: a top-level window of the
// frame's interior size, which the window manager decorates. It cannot be
// resized; its title bar buttons follow the frame creation flags. When the
// window manager asks it to close, it tells the core (pm::input_close) and
// stays open: whether it closes is the program's decision. Keys that no
// widget in it took reach the core (pm::input_key), unless an input field
// has the focus: what the user types there is the field's. The clipboard's
// text it asked for on the core's behalf goes to the core (pm::input_paste).
// When it gets the keyboard or loses it, it tells the core
// (pm::input_activate), which decides where in it the focus goes.
#pragma once

#include <FL/Fl_Window.H>

#include <string>
#include <string_view>

#include "platform/pm/fltk_look.h"

namespace pm::fltk {

class Frame final : public Fl_Window, public Mirror {
 public:
  // `left`, `top`: the interior's place on the screen, FLTK's way.
  Frame(const WidgetInfo& info, int left, int top, std::string_view program_name);

  int handle(int event) override;
  // Tells the core once, after the first drawing (pm::input_first_drawn).
  void flush() override;
  void mirror_text(std::string_view text) override;
  void set_icon(const os2::IconImage& icon);
  // The desktop's busy pointer over the whole window, or the usual one.
  void set_busy_pointer(bool busy);
  // Shows the window and then tells the window manager its decorations.
  void show_decorated();

 private:
  static void on_close(Fl_Widget* widget, void* frame);
  int on_key();
  int keep_busy_pointer(int handled);

  os2::HWND hwnd_;
  os2::ULONG frame_flags_;
  bool busy_ = false;
  bool drawn_ = false;
};

}  // namespace pm::fltk
