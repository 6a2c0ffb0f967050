#include "platform/pm/fltk_textview.h"

#include <FL/Fl.H>

#include <string>

namespace pm::fltk {

TextView::TextView(const WidgetInfo& info, int x, int y, int w, int h) : Fl_Text_Display(x, y, w, h) {
  buffer(&text_buffer);
  textfont(FL_COURIER);
  textsize(ui_font_size() - 1);
  color(color_or(info.background, FL_BACKGROUND2_COLOR));
  textcolor(color_or(info.foreground, FL_FOREGROUND_COLOR));
  // Long lines wrap at the edge, as in a terminal, so nothing is ever
  // scrolled out of view sideways.
  wrap_mode(WRAP_AT_BOUNDS, 0);
}

void TextView::drop_lines(std::size_t count) {
  const int end = text_buffer.skip_lines(0, static_cast<int>(count));
  text_buffer.remove(0, end);
}

void TextView::append_line(std::string_view line) {
  std::string text;
  if (text_buffer.length() > 0) text += '\n';
  text += line;
  text_buffer.append(text.c_str());
  // The newest line in view, as in a terminal.
  insert_position(text_buffer.length());
  show_insert_position();
}

}  // namespace pm::fltk
