// The keypad's font and colours. Helvetica maps through fontconfig to the
// desktop's sans-serif face, so the keypad follows the fonts of the machine.
#include "platform/pm/fltk_look.h"

#include "platform/pm/ui_scale.h"

#include <FL/fl_draw.H>

#include <cmath>
#include <string_view>

namespace pm::fltk {

namespace {

// Both cases and the digits, as a template's texts mix them.
constexpr std::string_view sample =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

constexpr Fl_Fontsize font_size_at_96_dpi = 14;
double scale = 1.0;  // main thread only, like all drawing

}  // namespace

void set_ui_scale(double factor) { scale = factor; }

Fl_Fontsize ui_font_size() { return scaled_size(font_size_at_96_dpi, scale); }

int ui_pixels(int pixels_at_96_dpi) { return scaled_size(pixels_at_96_dpi, scale); }

FontMetrics measure_ui_font() {
  fl_font(ui_font, ui_font_size());
  const double width = fl_width(sample.data(), static_cast<int>(sample.size()));
  const int average = static_cast<int>(std::lround(width / static_cast<double>(sample.size())));
  return FontMetrics{average > 0 ? average : 1, fl_height() > 0 ? fl_height() : 1};
}

Fl_Color color_or(const std::optional<Rgb>& rgb, Fl_Color system) {
  return rgb ? fl_rgb_color(rgb->r, rgb->g, rgb->b) : system;
}

}  // namespace pm::fltk
