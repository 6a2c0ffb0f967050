// A text view on the display: an Fl_Text_Display over a buffer of its own,
// read-only, with a vertical scroll bar; long lines wrap. The user selects
// with the mouse and copies with Ctrl+C (Ctrl+A selects all); each new line
// scrolls the last line into view. The lines themselves are the core's: this only mirrors them.
#pragma once

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <cstddef>
#include <string_view>

#include "platform/pm/fltk_look.h"

namespace pm::fltk {

// The buffer must outlive the display, which detaches from it as it goes:
// a base constructed first is destroyed last.
struct TextBufferHolder {
  Fl_Text_Buffer text_buffer;
};

class TextView final : private TextBufferHolder, public Fl_Text_Display, public Mirror {
 public:
  TextView(const WidgetInfo& info, int x, int y, int w, int h);

  void drop_lines(std::size_t count);
  void append_line(std::string_view line);
};

}  // namespace pm::fltk
