// The keypad's font and colours. Helvetica maps through fontconfig to the
// desktop's sans-serif face, so the keypad follows the fonts of the machine.
#include "platform/pm/fltk_look.h"

#include <FL/fl_draw.H>

#include <cmath>
#include <string_view>

namespace pm::fltk {

namespace {

// Both cases and the digits, as a template's texts mix them.
constexpr std::string_view sample =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

FontMetrics measure_ui_font() {
  fl_font(ui_font, ui_font_size);
  const double width = fl_width(sample.data(), static_cast<int>(sample.size()));
  const int average = static_cast<int>(std::lround(width / static_cast<double>(sample.size())));
  return FontMetrics{average > 0 ? average : 1, fl_height() > 0 ? fl_height() : 1};
}

Fl_Color color_or(const std::optional<Rgb>& rgb, Fl_Color system) {
  return rgb ? fl_rgb_color(rgb->r, rgb->g, rgb->b) : system;
}

}  // namespace pm::fltk
