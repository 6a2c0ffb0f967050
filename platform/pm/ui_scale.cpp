// The scale factor. A screen's reported size is often a guess (X servers
// make one up from a default resolution), so its resolution counts only in
// quarter steps and never shrinks the keypad: 100 DPI draws as 96 does.
// Xft.dpi is the desktop's own setting and counts as it is; TOVALIN_SCALE is
// the user's word. Nonsense in either is said once and left aside.
#include "platform/pm/ui_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pm {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A positive finite number and nothing else.
std::optional<double> positive_number(std::string_view text) {
  text = trimmed(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

double from_dpi(double dpi) { return std::clamp(dpi / base_dpi, 1.0, largest_scale); }

}  // namespace

UiScale choose_ui_scale(const ScaleSources& sources) {
  UiScale scale;
  if (sources.override_text && !trimmed(*sources.override_text).empty()) {
    if (const std::optional<double> factor = positive_number(*sources.override_text)) {
      scale.factor = std::clamp(*factor, smallest_scale, largest_scale);
      return scale;
    }
    scale.warning = "TOVALIN_SCALE '" + std::string(*sources.override_text) +
                    "' is not a scale factor such as 1.5 or 2; the screen's is used";
  }
  if (sources.xft_dpi) {
    if (const std::optional<double> dpi = positive_number(*sources.xft_dpi)) {
      scale.factor = from_dpi(*dpi);
      return scale;
    }
  }
  if (sources.screen_dpi && std::isfinite(*sources.screen_dpi) && *sources.screen_dpi > 0) {
    scale.factor = from_dpi(std::round(*sources.screen_dpi / base_dpi * 4.0) / 4.0 * base_dpi);
  }
  return scale;
}

int scaled_size(int size, double factor) {
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(size) * factor)));
}

}  // namespace pm
