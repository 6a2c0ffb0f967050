// The colour indexes of presentation parameters, as the backend draws them.
// One table, from CLR_WHITE (-2) to CLR_PALEGRAY (15).
#include <array>

#include "platform/pm/core.h"

namespace pm::detail {

namespace {

constexpr os2::LONG first_index = os2::CLR_WHITE;
constexpr std::array<Rgb, 18> palette{{
    {255, 255, 255},  // CLR_WHITE
    {0, 0, 0},        // CLR_BLACK
    {255, 255, 255},  // CLR_BACKGROUND: the window background
    {0, 0, 255},      // CLR_BLUE
    {255, 0, 0},      // CLR_RED
    {255, 0, 255},    // CLR_PINK
    {0, 255, 0},      // CLR_GREEN
    {0, 255, 255},    // CLR_CYAN
    {255, 255, 0},    // CLR_YELLOW
    {0, 0, 0},        // CLR_NEUTRAL: the text colour
    {128, 128, 128},  // CLR_DARKGRAY
    {0, 0, 128},      // CLR_DARKBLUE
    {128, 0, 0},      // CLR_DARKRED
    {128, 0, 128},    // CLR_DARKPINK
    {0, 128, 0},      // CLR_DARKGREEN
    {0, 128, 128},    // CLR_DARKCYAN
    {128, 128, 0},    // CLR_BROWN
    {204, 204, 204},  // CLR_PALEGRAY
}};

}  // namespace

// An index outside the table sets nothing: the backend keeps its own colour.
std::optional<Rgb> color_from_index(os2::LONG index) {
  const os2::LONG slot = index - first_index;
  if (slot < 0 || slot >= static_cast<os2::LONG>(palette.size())) return std::nullopt;
  return palette[static_cast<std::size_t>(slot)];
}

}  // namespace pm::detail
