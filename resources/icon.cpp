// The icon of all four calculators: a small pocket calculator, 32 x 32 ARGB,
// drawn at compile time: a dark body with rounded corners, a green display
// with a few lit segments, and a 4 x 4 grid of keys whose right column and
// bottom row stand out as operators.
#include <array>
#include <cstdint>

#include "resources/resources.h"

namespace resources {
namespace {

constexpr int side = 32;

constexpr std::uint32_t clear = 0x00000000;
constexpr std::uint32_t body = 0xFF37474F;
constexpr std::uint32_t rim = 0xFF1C262B;
constexpr std::uint32_t screen = 0xFFB9E4C0;
constexpr std::uint32_t segment = 0xFF1E3A24;
constexpr std::uint32_t digit_key = 0xFFD9D9D9;
constexpr std::uint32_t operator_key = 0xFFE07A2E;

struct Box {
  int left, top, right, bottom;  // inclusive, rows counted from the top
  constexpr bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  constexpr bool corner(int x, int y) const { return (x == left || x == right) && (y == top || y == bottom); }
};

constexpr Box outline{3, 1, 28, 30};
constexpr Box display{6, 4, 25, 9};
constexpr Box lit{15, 6, 23, 7};

// The key under (x, y), as its column and row, or -1 for none. Keys are 4
// pixels wide and 3 high, one pixel apart, below the display.
constexpr int key_column(int x) { return x >= 6 && x <= 25 && (x - 6) % 5 < 4 ? (x - 6) / 5 : -1; }
constexpr int key_row(int y) { return y >= 12 && y <= 27 && (y - 12) % 4 < 3 ? (y - 12) / 4 : -1; }

constexpr std::uint32_t pixel(int x, int y) {
  if (!outline.holds(x, y) || outline.corner(x, y)) return clear;
  if (x == outline.left || x == outline.right || y == outline.top || y == outline.bottom) return rim;
  if (display.holds(x, y)) return lit.holds(x, y) && (x - lit.left) % 3 != 2 ? segment : screen;
  const int column = key_column(x);
  const int row = key_row(y);
  if (column < 0 || row < 0) return body;
  return column == 3 || row == 3 ? operator_key : digit_key;
}

constexpr std::array<std::uint32_t, side * side> draw() {
  std::array<std::uint32_t, side * side> pixels{};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) pixels[y * side + x] = pixel(x, y);
  return pixels;
}

constexpr auto pixels = draw();

}  // namespace

const os2::IconImage icon{side, side, pixels};

}  // namespace resources
