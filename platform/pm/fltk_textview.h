// A text view on the display: an Fl_Text_Display over a buffer of its own,
// read-only, with a vertical scroll bar; long lines wrap. The user selects
// with the mouse and copies with Ctrl+C (Ctrl+A selects all); each new line
// scrolls the last line into view. The lines themselves are the core's: this only mirrors them.
//
// Lines come in floods (a macro that writes without end), so changes are
// gathered and given to the buffer at most once a frame: one re-layout and
// one redraw for however many lines came meanwhile.
#pragma once

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <chrono>
#include <cstddef>
#include <string>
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
  os2::HWND hwnd() const { return hwnd_; }
  ~TextView() override;
  TextView(const TextView&) = delete;
  TextView& operator=(const TextView&) = delete;

  void drop_lines(std::size_t count);
  void append_line(std::string_view line);
  // A double click on a line, or Enter: the core hears which line.
  int handle(int event) override;

 private:
  void choose_line_at(int position);

  static void commit_now(void* view);
  void schedule();
  void commit();

  os2::HWND hwnd_;
  std::size_t shown_lines_ = 0;  // in the buffer
  std::size_t dropping_ = 0;     // of those, to go at the next commit
  std::string pending_;          // lines to come, each ended by '\n'
  std::size_t pending_lines_ = 0;
  bool scheduled_ = false;
  std::chrono::steady_clock::time_point last_commit_{};
};

}  // namespace pm::fltk
