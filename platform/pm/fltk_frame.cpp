// The frame window: fixed size, the program's window class, its icon, and the
// close request handed to the core.
#include "platform/pm/fltk_frame.h"

#include <FL/Fl.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Text_Display.H>
#include <FL/x.H>

#include <cstdint>
#include <vector>

#include "platform/pm/font_pages.h"
#include "platform/pm/fltk_fonts.h"
#include "platform/pm/fltk_keys.h"
#include "platform/pm/fltk_x11.h"

namespace pm::fltk {

namespace {

// A frame text led by 0xFF carries no title.
std::string title_of(std::string_view text) {
  if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xFF) return {};
  return std::string(text.substr(0, text.find('\0')));
}

}  // namespace

Frame::Frame(const WidgetInfo& info, int left, int top, std::string_view program_name)
    : Fl_Window(left, top, info.cx, info.cy), hwnd_(info.hwnd), frame_flags_(info.frame_flags) {
  end();
  const std::string name(program_name);
  xclass(name.c_str());
  copy_label(title_of(info.text).c_str());
  color(color_or(info.background, FL_BACKGROUND_COLOR));
  // The core keeps every window's size and has no way to hear of a new one.
  size_range(info.cx, info.cy, info.cx, info.cy);
  callback(on_close, this);
}

int Frame::handle(int event) {
  switch (event) {
    case FL_KEYBOARD: return on_key() ? 1 : Fl_Window::handle(event);
    // The window got the keyboard and nothing in it holds it: the core says
    // which window of the frame takes it (not FLTK's first input field).
    case FL_FOCUS: pm::input_activate(hwnd_, true); return 1;
    case FL_UNFOCUS:
      if (!contains(Fl::focus())) pm::input_activate(hwnd_, false);
      return Fl_Window::handle(event);
    case FL_ENTER:
    case FL_MOVE:
    case FL_LEAVE: return keep_busy_pointer(Fl_Window::handle(event));
    case FL_PASTE:
      pm::input_paste(hwnd_,
                      std::string_view(Fl::event_text(), static_cast<std::size_t>(Fl::event_length())));
      return 1;
    default: return Fl_Window::handle(event);
  }
}

// A field the user typed or clicked into keeps every key it did not take
// (Escape there is not the keypad's C); a read-only one (the display) keeps
// none.
int Frame::on_key() {
  const Fl_Widget* focus = Fl::focus();
  const auto* input = dynamic_cast<const Fl_Input_*>(focus);
  if ((input && !input->readonly()) || dynamic_cast<const Fl_Text_Display*>(focus)) return 0;
  const std::optional<KeyStroke> key = key_stroke();
  if (!key) return 0;
  pm::input_key(hwnd_, key->flags, key->character, key->virtual_key);
  return 1;
}

// The input field shows its text cursor on entering and the arrow on
// leaving: while the frame is busy the watch stays.
int Frame::keep_busy_pointer(int handled) {
  if (busy_) cursor(FL_CURSOR_WAIT);
  return handled;
}

void Frame::set_busy_pointer(bool busy) {
  busy_ = busy;
  cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
  Fl::flush();
}

void Frame::mirror_text(std::string_view text) { copy_label(title_of(text).c_str()); }

// Fl_Window copies the image, so the pixels need to live only for the call.
void Frame::set_icon(const os2::IconImage& icon) {
  const std::size_t count = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
  if (icon.width <= 0 || icon.height <= 0 || icon.argb.size() < count) return;
  std::vector<unsigned char> rgba;
  rgba.reserve(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = icon.argb[i];
    rgba.push_back(static_cast<unsigned char>(p >> 16));
    rgba.push_back(static_cast<unsigned char>(p >> 8));
    rgba.push_back(static_cast<unsigned char>(p));
    rgba.push_back(static_cast<unsigned char>(p >> 24));
  }
  const Fl_RGB_Image image(rgba.data(), icon.width, icon.height, 4);
  this->icon(&image);
}

// FLTK flushes a shown window only once the display has exposed it, so the
// first flush is the first drawing on the screen.
void Frame::flush() {
  Fl_Window::flush();
  if (drawn_) return;
  drawn_ = true;
  pm::input_first_drawn(hwnd_);
  keep_fonts(fl_display);
  release_font_pages();
}

void Frame::show_decorated() {
  show();
  set_decorations(*this, frame_flags_);
}

// FLTK calls this both for the window manager's close request and for the
// Escape key; only the first is a request to close.
void Frame::on_close(Fl_Widget*, void* frame) {
  if (Fl::event() != FL_CLOSE) return;
  pm::input_close(static_cast<Frame*>(frame)->hwnd_);
}

}  // namespace pm::fltk
