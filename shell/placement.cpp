/*
 * Plain arithmetic on boxes in screen pixels, with top growing downward, and the text form of
 * remembered places. parse_place and format_place turn one place from and to words, with_place
 * keeps the list in order, and opening_box looks a screen up in it by name, then clamps and steps
 * the box. beside first tries positions that leave the keypad alone and moves it only when none
 * fits. Nothing is kept between calls, so the caller must hold on to the returned list and the
 * changed keypad.
 */
#include "shell/placement.h"

#include <algorithm>
#include <charconv>

namespace shell {

namespace {

// The whole word must be one decimal int: "12a", "+5" and an overflowing number give nullopt,
// while "-5" is read.
std::optional<int> read_int(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

bool positive_size(std::string_view word) {
  const std::size_t x = word.find('x');
  if (x == std::string_view::npos) return false;
  const std::optional<int> w = read_int(word.substr(0, x)), h = read_int(word.substr(x + 1));
  return w && h && *w > 0 && *h > 0 && word[0] != '+' && word[x + 1] != '+';
}

// The gap between two windows, and the step between instances.
int gap(const Box& b) { return std::max(8, b.width / 40); }
int instance_step(const Box& b) { return std::max(24, b.width / 8); }

// The inner max keeps clamp's upper bound from falling below its lower one, which would be
// undefined; a box larger than the screen hangs over at the right or foot.
Box within(Box b, pm::ScreenSize screen) {
  const int title = title_allowance(b);
  b.left = std::clamp(b.left, 0, std::max(0, screen.width - b.width));
  b.top = std::clamp(b.top, title, std::max(title, screen.height - b.height));
  return b;
}

bool fits(const Box& b, pm::ScreenSize screen) {
  return b.left >= 0 && b.top >= title_allowance(b) && b.left + b.width <= screen.width &&
         b.top + b.height <= screen.height;
}

// One step along an axis, back the other way where the screen ends.
int stepped(int at, int step, int size, int limit) { return at + step + size <= limit ? at + step : at - step; }

}  // namespace

int title_allowance(const Box& box) { return std::max(24, box.height / 10); }

// opening_box compares this text exactly, so a stored "01280x900" parses but matches no screen.
std::string screen_name(pm::ScreenSize screen) {
  return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

std::optional<Place> parse_place(std::string_view words) {
  const std::size_t first = words.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = words.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view screen = words.substr(0, first);
  const std::optional<int> left = read_int(words.substr(first + 1, second - first - 1));
  const std::optional<int> top = read_int(words.substr(second + 1));
  if (!positive_size(screen) || !left || !top) return std::nullopt;
  return Place{std::string(screen), *left, *top};
}

std::string format_place(const Place& place) {
  return place.screen + " " + std::to_string(place.left) + " " + std::to_string(place.top);
}

std::vector<Place> with_place(std::vector<Place> places, const Place& newest) {
  std::erase_if(places, [&](const Place& p) { return p.screen == newest.screen; });
  places.insert(places.begin(), newest);
  if (places.size() > max_places) places.resize(max_places);
  return places;
}

Box opening_box(const std::vector<Place>& places, pm::ScreenSize screen, Box fallback, int instance) {
  Box box = fallback;
  const std::string name = screen_name(screen);
  for (const Place& p : places) {
    if (p.screen != name) continue;
    box.left = p.left;
    box.top = p.top;
    break;
  }
  // Remembered numbers may be any int, so they are clamped before stepping. Then a 300 wide box at
  // 960 on a 1280 screen steps by 37: 1297 is too far, so it goes back to 923.
  box = within(box, screen);
  const int step = instance_step(box);
  for (int i = 0; i < instance; ++i) {
    box.left = stepped(box.left, step, box.width, screen.width);
    box.top = stepped(box.top, step, box.height, screen.height);
  }
  return within(box, screen);
}

Box beside(Box& keypad, int width, int height, pm::ScreenSize screen, int min_width) {
  const int g = gap(keypad);
  const auto right_of = [&](const Box& k) { return Box{k.left + k.width + g, k.top, width, height}; };
  const auto left_of = [&](const Box& k) { return Box{k.left - g - width, k.top, width, height}; };
  const auto below = [&](const Box& k) {
    return Box{k.left, k.top + k.height + g + title_allowance({0, 0, width, height}), width, height};
  };
  const auto above = [&](const Box& k) {
    return Box{k.left, k.top - title_allowance(k) - g - height, width, height};
  };
  // Beside it where it stands; a console taller than the keypad may stand
  // higher or lower than its top, as long as it is beside it.
  for (Box b : {right_of(keypad), left_of(keypad)}) {
    b.top = std::clamp(b.top, title_allowance(b), std::max(title_allowance(b), screen.height - height));
    if (fits(b, screen)) return b;
  }
  for (const Box& b : {below(keypad), above(keypad)})
    if (fits(b, screen)) return b;
  // The keypad moves: the two side by side, or else one above the other.
  if (keypad.width + g + width <= screen.width) {
    // With a keypad 300 wide at 500, a gap of 8 and a width of 600 on 1280, the keypad moves to
    // 372 and the second window takes 680 to 1280.
    keypad.left = std::min(keypad.left, screen.width - (keypad.width + g + width));
    return within(right_of(keypad), screen);
  }
  if (const int room = screen.width - keypad.width - g; room >= min_width && height <= screen.height) {
    keypad.left = 0;
    Box b = within(right_of(keypad), screen);
    // within clamped the box at its full width, which pushes it left over the keypad, so left is
    // set again along with the narrower width.
    b.left = keypad.width + g;
    b.width = room;
    return b;
  }
  // Measured from the keypad's top down to the second window's foot; the check below leaves room
  // for the keypad's own title bar above that.
  const int stacked = keypad.height + g + title_allowance({0, 0, width, height}) + height;
  if (title_allowance(keypad) + stacked <= screen.height) {
    keypad.top = std::min(keypad.top, screen.height - stacked);
    return within(below(keypad), screen);
  }
  return within(right_of(keypad), screen);  // the screen is too small for both
}

}  // namespace shell
