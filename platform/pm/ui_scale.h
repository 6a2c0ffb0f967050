// How large the keypad and the console are drawn: a factor on the sizes
// they have at 96 dots per inch (the font, and with it the dialog units of
// every template). Chosen from, in this order: TOVALIN_SCALE, the desktop's
// text resolution (the X resource Xft.dpi), the screen's own resolution.
// No backend type here, so the choice can be tested without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm {

struct ScaleSources {
  std::optional<std::string_view> override_text;  // TOVALIN_SCALE, when set
  std::optional<std::string_view> xft_dpi;        // the resource's text, when set
  std::optional<double> screen_dpi;               // from the screen's size in millimetres
};

struct UiScale {
  double factor = 1.0;
  std::string warning;  // one line for standard error; empty when all was well
};

inline constexpr double base_dpi = 96.0;
inline constexpr double smallest_scale = 0.5;  // TOVALIN_SCALE only
inline constexpr double largest_scale = 4.0;

UiScale choose_ui_scale(const ScaleSources& sources);
// A size in pixels at 96 DPI, at `factor`; never below 1.
int scaled_size(int size, double factor);

}  // namespace pm
