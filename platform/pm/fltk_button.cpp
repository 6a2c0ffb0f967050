// Push button and check box drawing, and their mouse input.
#include "platform/pm/fltk_button.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <array>

namespace pm::fltk {

namespace {

struct MouseButton {
  int fltk;
  os2::ULONG down, up;
};

// The second mouse button of the window system is the right one.
constexpr std::array<MouseButton, 2> mouse_buttons{{
    {FL_LEFT_MOUSE, os2::WM_BUTTON1DOWN, os2::WM_BUTTON1UP},
    {FL_RIGHT_MOUSE, os2::WM_BUTTON2DOWN, os2::WM_BUTTON2UP},
}};

// The message for this press or release; 0 for a button the core has no
// message for (the middle one).
os2::ULONG message_for(int event) {
  for (const MouseButton& b : mouse_buttons)
    if (b.fltk == Fl::event_button()) return event == FL_PUSH ? b.down : b.up;
  return 0;
}

}  // namespace

Button::Button(os2::HWND hwnd, Type type, int x, int y, int w, int h, std::string_view text)
    : Fl_Widget(x, y, w, h), hwnd_(hwnd), type_(type), text_(text) {
  // A click must not take the keyboard focus away from where the core put it.
  clear_visible_focus();
  labelfont(ui_font);
  labelsize(ui_font_size());
}

int Button::handle(int event) {
  switch (event) {
    case FL_PUSH: return report(event);
    case FL_RELEASE: return report(event);
    case FL_DRAG: return 1;  // keep the release coming to this button
    case FL_ENTER:           // taken, so that FLTK shows the tooltip over it
    case FL_LEAVE: return 1;
    default: return Fl_Widget::handle(event);
  }
}

// Coordinates go to the core in the control's own pixels, origin lower left.
int Button::report(int event) {
  const os2::ULONG msg = message_for(event);
  if (msg == 0) return 0;
  os2::USHORT keys = 0;
  if (Fl::event_state(FL_SHIFT)) keys |= os2::KC_SHIFT;
  if (Fl::event_state(FL_CTRL)) keys |= os2::KC_CTRL;
  if (Fl::event_state(FL_ALT)) keys |= os2::KC_ALT;
  pm::input_button(hwnd_, msg, Fl::event_x() - x(), h() - 1 - (Fl::event_y() - y()), keys);
  return 1;
}

void Button::mirror_text(std::string_view text) {
  text_ = text;
  redraw();
}

void Button::mirror_checked(bool checked) {
  checked_ = checked;
  redraw();
}

void Button::mirror_pressed(bool pressed) {
  pressed_ = pressed;
  redraw();
}

void Button::mirror_focus_ring(bool ring) {
  if (ring_ == ring) return;
  ring_ = ring;
  redraw();
}

void Button::draw() {
  draw_buffered(*this, [this] {
    if (type_ == Type::check) {
      draw_check();
    } else {
      draw_push();
    }
    if (ring_) draw_focus_ring();
  });
}

// Inside the key's edge, in the label's colour (which stands out on the
// key's own) and thick enough to be seen at a glance.
void Button::draw_focus_ring() {
  const int inset = ui_pixels(3);
  const int thickness = std::max(2, ui_pixels(2));
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  fl_line_style(FL_SOLID, thickness);
  const int half = thickness / 2;
  fl_rect(x() + inset - half, y() + inset - half, w() - 2 * inset + thickness - 1,
          h() - 2 * inset + thickness - 1);
  fl_line_style(0);
}

void Button::draw_push() {
  draw_box(pressed_ ? FL_DOWN_BOX : FL_UP_BOX, color());
  const int d = pressed_ ? 1 : 0;  // the label sinks with the key
  draw_text(x() + d, y() + d, w(), h(), FL_ALIGN_CENTER, false);
}

void Button::draw_check() {
  draw_box(FL_FLAT_BOX, color());
  fl_font(ui_font, ui_font_size());
  const int side = std::max(6, std::min(h() - 4, fl_height() - 2));
  const int bx = x() + 2;
  const int by = y() + (h() - side) / 2;
  draw_box(FL_DOWN_BOX, bx, by, side, side, pressed_ ? FL_BACKGROUND_COLOR : FL_BACKGROUND2_COLOR);
  if (checked_) {
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_line_style(FL_SOLID, 2);
    const int m = side / 4;
    fl_line(bx + m, by + side / 2, bx + side / 2 - 1, by + side - m - 1, bx + side - m, by + m);
    fl_line_style(0);
  }
  const int tx = bx + side + side / 2;
  draw_text(tx, y(), x() + w() - tx, h(), FL_ALIGN_LEFT, true);
}

// Labels are drawn as plain text: '@' and '&' mean nothing special here.
// A key's label needs no clip of its own: the key's rectangle, which
// draw_buffered clips to, bounds it on every side (it sinks inside the key
// when pressed), and each clip would cost every press three regions and two
// requests to the X server. A box's label is clipped where it starts, after
// the box, which cuts the edge of a glyph that leans left.
void Button::draw_text(int x, int y, int w, int h, Fl_Align align, bool clipped) {
  fl_font(ui_font, ui_font_size());
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  if (clipped) fl_push_clip(x, y, w, h);
  fl_draw(text_.c_str(), x, y, w, h, align | FL_ALIGN_INSIDE, nullptr, 0);
  if (clipped) fl_pop_clip();
}

}  // namespace pm::fltk
