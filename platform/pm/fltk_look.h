// What every FLTK widget of ours shares: the one font the keypad is measured
// and drawn in, the system colours used where a window carries no colour of
// its own, and the calls through which the backend mirrors the core's state
// onto a widget. Widgets never decide anything themselves: the core does.
#pragma once

#include <FL/Enumerations.H>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pm/backend.h"

class Fl_Widget;

namespace pm::fltk {

inline constexpr Fl_Font ui_font = FL_HELVETICA;

// The scale the display asks for (ui_scale.h), set once when it is opened;
// the font size and the few fixed pixel sizes follow it.
void set_ui_scale(double factor);
Fl_Fontsize ui_font_size();
int ui_pixels(int pixels_at_96_dpi);

// Average character width across a representative text, and the line height,
// of ui_font: the dialog units of every template are based on these.
FontMetrics measure_ui_font();

// `rgb` when the window carries that colour, else the system colour.
Fl_Color color_or(const std::optional<Rgb>& rgb, Fl_Color system);

// Runs `paint` (which draws `widget` in its window's coordinates) into an
// image off screen and then copies the widget's rectangle to the window in
// one step: the window is not double-buffered as a whole, so a key redraws
// only itself and the display only the display, and neither flickers.
void draw_buffered(Fl_Widget& widget, const std::function<void()>& paint);

// The core's state as a widget shows it. Each widget overrides what it has.
class Mirror {
 public:
  virtual void mirror_text(std::string_view) {}
  virtual void mirror_checked(bool) {}
  virtual void mirror_pressed(bool) {}
  // The keyboard focus is on this control (moved there by Tab): a ring shows it.
  virtual void mirror_focus_ring(bool) {}
  // What the user typed since the core last set the text, if anything.
  virtual std::optional<std::string> typed_text() const { return std::nullopt; }

 protected:
  ~Mirror() = default;
};

}  // namespace pm::fltk
