// Right alignment on an input field that only knows left alignment: the
// text area handed to Fl_Input_ (for drawing and for mapping the mouse onto
// characters) starts `right_shift()` pixels further right, so that text that
// fits ends a margin before the right edge. Drawing and mouse handling use the
// same shifted area, so clicks and selections land on the characters shown.
#include "platform/pm/fltk_entry.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace pm::fltk {

namespace {

struct EnterKey {
  int fltk;
  os2::USHORT virtual_key;
};

constexpr EnterKey enter_keys[] = {
    {FL_Enter, os2::VK_NEWLINE},
    {FL_KP_Enter, os2::VK_ENTER},
};

constexpr int cursor_room = 2;  // pixels right of the last character for the cursor

}  // namespace

// Moves the widget's left edge for the length of one call into Fl_Input,
// which takes its text area from the widget's own geometry.
class Entry::ShiftedArea {
 public:
  ShiftedArea(Entry& entry, int shift) : entry_(entry), shift_(shift) {
    entry_.x(entry_.x() + shift_);
    entry_.w(entry_.w() - shift_);
  }
  ~ShiftedArea() {
    entry_.x(entry_.x() - shift_);
    entry_.w(entry_.w() + shift_);
  }
  ShiftedArea(const ShiftedArea&) = delete;
  ShiftedArea& operator=(const ShiftedArea&) = delete;

 private:
  Entry& entry_;
  int shift_;
};

Entry::Entry(const WidgetInfo& info, int x, int y, int w, int h)
    : Fl_Input(x, y, w, h),
      hwnd_(info.hwnd),
      right_aligned_((info.style & os2::ES_RIGHT) != 0),
      margin_(ui_pixels((info.style & os2::ES_MARGIN) ? 4 : 1)),
      enabled_color_(FL_BACKGROUND2_COLOR),
      disabled_color_(color_or(info.disabled_background, FL_BACKGROUND_COLOR)) {
  when(FL_WHEN_NEVER);
  textfont(ui_font);
  textsize(ui_font_size());
  textcolor(color_or(info.foreground, FL_FOREGROUND_COLOR));
  enabled_color_ = color_or(info.background, FL_BACKGROUND2_COLOR);
  readonly((info.style & os2::ES_READONLY) != 0);
  value(info.text.data(), static_cast<int>(info.text.size()));
  clear_changed();
  activate_as((info.style & os2::WS_DISABLED) == 0);
}

void Entry::activate_as(bool enabled) {
  if (enabled) {
    activate();
  } else {
    deactivate();
  }
  color(enabled ? enabled_color_ : disabled_color_);
}

void Entry::mirror_text(std::string_view text) {
  value(text.data(), static_cast<int>(text.size()));
  clear_changed();
}

std::optional<std::string> Entry::typed_text() const {
  if (!changed()) return std::nullopt;
  return std::string(value(), static_cast<std::size_t>(size()));
}

// How far right of the usual text area the text starts: none when it is
// left-aligned or too long to fit (then Fl_Input scrolls it as usual).
int Entry::right_shift() {
  if (!right_aligned_) return 0;
  fl_font(textfont(), textsize());
  const int text_width = static_cast<int>(fl_width(value(), size()) + 0.5);
  const int area = w() - Fl::box_dw(box());
  return std::max(0, area - margin_ - cursor_room - text_width);
}

int Entry::handle(int event) {
  switch (event) {
    case FL_KEYBOARD: return on_key();
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE:
    case FL_DND_DRAG:
    case FL_DND_RELEASE: return on_mouse(event);
    default: return Fl_Input::handle(event);
  }
}

// Enter is the core's to act on (a console's input line ends an answer with
// it); every other key edits the text. A read-only field (the display) keeps
// no key: they all go on to the frame and so to the keypad.
int Entry::on_key() {
  if (readonly()) return 0;
  for (const EnterKey& k : enter_keys) {
    if (Fl::event_key() != k.fltk) continue;
    pm::input_char(hwnd_, os2::KC_CHAR | os2::KC_VIRTUALKEY, '\r', k.virtual_key);
    return 1;
  }
  return Fl_Input::handle(FL_KEYBOARD);
}

// A press with button 1 also tells the core, whose focus follows the click.
int Entry::on_mouse(int event) {
  if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE)
    pm::input_button(hwnd_, os2::WM_BUTTON1DOWN, Fl::event_x() - x(), h() - 1 - (Fl::event_y() - y()));
  const ShiftedArea shifted(*this, right_shift());
  return Fl_Input::handle(event);
}

void Entry::set_note(std::string_view note) {
  note_ = note;
  redraw();
}

// Small and grey, so that it reads as a label and not as part of the number.
void Entry::draw_note() {
  if (note_.empty()) return;
  const Fl_Boxtype b = box();
  fl_font(textfont(), std::max(7, textsize() * 2 / 3));
  fl_color(fl_color_average(textcolor(), color(), 0.6f));
  const int left = x() + Fl::box_dx(b) + margin_;
  fl_draw(note_.c_str(), static_cast<int>(note_.size()), left, y() + Fl::box_dy(b) + fl_height() - fl_descent());
}

void Entry::draw() {
  // The text moves as it grows or shrinks, so the whole field is repainted,
  // off screen first: nothing flickers.
  clear_damage(FL_DAMAGE_ALL);
  draw_buffered(*this, [this] {
    const Fl_Boxtype b = box();
    draw_box(b, color());
    const int shift = right_shift();
    drawtext(x() + Fl::box_dx(b) + shift, y() + Fl::box_dy(b), w() - Fl::box_dw(b) - shift,
             h() - Fl::box_dh(b));
    draw_note();
  });
}

}  // namespace pm::fltk
