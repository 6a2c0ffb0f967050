// The client of a frame (the calculator window): a plain group that paints
// the background and holds the controls. It can hold the keyboard focus
// without giving it to a child, as the core's focus on it means; a click on
// its background takes the focus back from a field the user typed into.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

#include "platform/pm/fltk_look.h"

namespace pm::fltk {

class Client final : public Fl_Group, public Mirror {
 public:
  Client(const WidgetInfo& info, int x, int y, int w, int h) : Fl_Group(x, y, w, h), hwnd_(info.hwnd) {
    end();
    box(FL_FLAT_BOX);
    color(color_or(info.background, FL_BACKGROUND_COLOR));
  }

  int handle(int event) override {
    if (Fl_Group::handle(event)) return 1;
    if (event != FL_PUSH || Fl::event_button() != FL_LEFT_MOUSE) return 0;
    // At once here, so that the keys typed next find it; the core's focus
    // follows from the click, before those keys are handled.
    Fl::focus(this);
    pm::input_button(hwnd_, os2::WM_BUTTON1DOWN, Fl::event_x() - x(), h() - 1 - (Fl::event_y() - y()));
    return 1;
  }

 private:
  os2::HWND hwnd_;
};

}  // namespace pm::fltk
