// The push button and the check box on the display: one widget, a type flag.
// It draws exactly what the core last said (label, pressed look, check mark,
// the focus ring)
// and reports mouse buttons to the core as WM_BUTTON1DOWN ... WM_BUTTON2UP.
// It has no callback and never changes its own state: what a click means,
// and whether the mark toggles, is the core's business.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>
#include <string_view>

#include "platform/pm/fltk_look.h"

namespace pm::fltk {

class Button final : public Fl_Widget, public Mirror {
 public:
  enum class Type { push, check };

  Button(os2::HWND hwnd, Type type, int x, int y, int w, int h, std::string_view text);

  int handle(int event) override;
  void mirror_text(std::string_view text) override;
  void mirror_checked(bool checked) override;
  void mirror_pressed(bool pressed) override;
  void mirror_focus_ring(bool ring) override;
  const std::string& text() const { return text_; }

 protected:
  void draw() override;

 private:
  int report(int event);
  void draw_push();
  void draw_check();
  void draw_text(int x, int y, int w, int h, Fl_Align align, bool clipped);
  void draw_focus_ring();

  os2::HWND hwnd_;
  Type type_;
  std::string text_;
  bool checked_ = false;
  bool pressed_ = false;
  bool ring_ = false;
};

}  // namespace pm::fltk
