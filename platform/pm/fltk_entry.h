// The entry field on the display: an Fl_Input the user can click into, type
// into, select in and copy from (Ctrl+C). With ES_RIGHT the text stands at
// the right edge, a margin away from it, as long as it fits; longer text
// scrolls as in any input field. The core sets the text; what the user typed
// is only handed back when the core asks (typed_text). A note (the keypad's
// settings) may stand small in the upper left corner, outside the text. No callbacks; Enter
// reaches the core as WM_CHAR (a console's input line ends an answer with it).
#pragma once

#include <FL/Fl_Input.H>

#include <optional>
#include <string>
#include <string_view>

#include "platform/pm/fltk_look.h"

namespace pm::fltk {

class Entry final : public Fl_Input, public Mirror {
 public:
  Entry(const WidgetInfo& info, int x, int y, int w, int h);

  int handle(int event) override;
  void mirror_text(std::string_view text) override;
  std::optional<std::string> typed_text() const override;
  void activate_as(bool enabled);
  // Drawn small in the upper left corner, apart from the text.
  void set_note(std::string_view note);

 protected:
  void draw() override;

 private:
  class ShiftedArea;
  int on_key();
  int on_mouse(int event);
  int right_shift();
  void draw_note();

  os2::HWND hwnd_;
  bool right_aligned_;
  int margin_;
  Fl_Color enabled_color_;
  Fl_Color disabled_color_;
  std::string note_;
};

}  // namespace pm::fltk
