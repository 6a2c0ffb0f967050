#include "platform/pm/fltk_textview.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/pm/textview.h"

namespace pm::fltk {

namespace {

// About one frame: the eye sees no more often.
constexpr std::chrono::milliseconds commit_interval{16};

}  // namespace

TextView::TextView(const WidgetInfo& info, int x, int y, int w, int h)
    : Fl_Text_Display(x, y, w, h), hwnd_(info.hwnd) {
  buffer(&text_buffer);
  textfont(FL_COURIER);
  textsize(ui_font_size() - 1);
  color(color_or(info.background, FL_BACKGROUND2_COLOR));
  textcolor(color_or(info.foreground, FL_FOREGROUND_COLOR));
  // Long lines wrap at the edge, as in a terminal, so nothing is ever
  // scrolled out of view sideways.
  wrap_mode(WRAP_AT_BOUNDS, 0);
}

TextView::~TextView() { Fl::remove_timeout(commit_now, this); }

int TextView::handle(int event) {
  if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() > 0) {
    Fl_Text_Display::handle(event);
    choose_line_at(xy_to_position(Fl::event_x(), Fl::event_y(), CURSOR_POS));
    return 1;
  }
  const bool key = (event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::focus() == this;
  if (key && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
    choose_line_at(insert_position());
    return 1;
  }
  // Ctrl+A selects every line, Ctrl+C copies the selection to the clipboard
  // and the primary selection, as the display's Ctrl+C does.
  if (key && (Fl::event_state() & FL_CTRL) && (Fl::event_key() == 'a' || Fl::event_key() == 'c')) {
    if (Fl::event_key() == 'a') text_buffer.select(0, text_buffer.length());
    if (char* selected = text_buffer.selection_text()) {
      const int length = static_cast<int>(std::strlen(selected));
      if (length > 0) {
        Fl::copy(selected, length, 0);
        if (Fl::event_key() == 'c') Fl::copy(selected, length, 1);
      }
      std::free(selected);
    }
    redraw();
    return 1;
  }
  return Fl_Text_Display::handle(event);
}

// The buffer's line at `position`, as the core counts its lines: those still
// to be dropped at the next commit are the core's no longer.
void TextView::choose_line_at(int position) {
  const auto line = static_cast<std::size_t>(text_buffer.count_lines(0, std::max(0, position)));
  if (line < dropping_ || line >= shown_lines_) return;
  pm::input_line_chosen(hwnd_, line - dropping_);
}

// The oldest go first: those in the buffer, then those still to come.
void TextView::drop_lines(std::size_t count) {
  const std::size_t from_shown = std::min(count, shown_lines_ - dropping_);
  dropping_ += from_shown;
  count -= from_shown;
  if (count > 0) {
    std::size_t at = 0;
    for (; count > 0 && pending_lines_ > 0; --count, --pending_lines_) at = pending_.find('\n', at) + 1;
    pending_.erase(0, at);
  }
  schedule();
}

void TextView::append_line(std::string_view line) {
  pending_.append(line).push_back('\n');
  ++pending_lines_;
  schedule();
}

void TextView::commit_now(void* view) { static_cast<TextView*>(view)->commit(); }

void TextView::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  const auto since = std::chrono::steady_clock::now() - last_commit_;
  const auto delay =
      since >= commit_interval ? std::chrono::steady_clock::duration::zero() : commit_interval - since;
  Fl::add_timeout(std::chrono::duration<double>(delay).count(), commit_now, this);
}

void TextView::commit() {
  scheduled_ = false;
  last_commit_ = std::chrono::steady_clock::now();
  if (dropping_ == shown_lines_ && dropping_ > 0) {
    text_buffer.text("");
    shown_lines_ = dropping_ = 0;
  } else if (dropping_ > 0) {
    text_buffer.remove(0, text_buffer.skip_lines(0, static_cast<int>(dropping_)));
    shown_lines_ -= dropping_;
    dropping_ = 0;
  }
  if (pending_lines_ > 0) {
    // The buffer holds the lines joined by '\n', with none after the last.
    pending_.pop_back();
    if (shown_lines_ > 0) pending_.insert(pending_.begin(), '\n');
    text_buffer.append(pending_.c_str());
    shown_lines_ += pending_lines_;
    pending_.clear();
    pending_lines_ = 0;
    // The newest line in view, as in a terminal.
    insert_position(text_buffer.length());
    show_insert_position();
  }
}

}  // namespace pm::fltk
