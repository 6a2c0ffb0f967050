// Where a program's windows open: the rules, without any window or file.
// A program remembers the last place of its keypad for each screen it has
// met (by the screen's size in pixels, "1280x900"); a place is the top left
// corner of the keypad's interior (the window manager's title bar and border
// are outside it), in screen pixels from the top left. The state file keeps
// one line per screen, newest first:
//
//   position 1280x900 412 230
//
// A second instance of a program opens offset from the first, so that it is
// seen; every window opens wholly within the screen, a title bar's height
// below its top edge.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/placement.h"

namespace shell {

inline constexpr std::string_view place_keyword = "position";
inline constexpr std::size_t max_places = 8;  // screens remembered

struct Place {
  std::string screen;  // "WIDTHxHEIGHT"
  int left = 0, top = 0;
  bool operator==(const Place&) const = default;
};

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

std::string screen_name(pm::ScreenSize screen);
// The words after the keyword: "1280x900 412 230"; nullopt when they are not that.
std::optional<Place> parse_place(std::string_view words);
std::string format_place(const Place& place);  // the same words
// `places` with `newest` first and no other place for its screen; at most
// max_places.
std::vector<Place> with_place(std::vector<Place> places, const Place& newest);

// Where the keypad opens: its remembered place on this screen, else
// `fallback`; instance N (0 the first) moved N steps right and down (or back
// where the screen ends); always within the screen.
Box opening_box(const std::vector<Place>& places, pm::ScreenSize screen, Box fallback, int instance);

// A second window of `width` x `height` beside `keypad` (right, else left,
// else below or above), both within the screen; when it fits on no side of
// the keypad where it stands, the keypad moves so that the two stand side
// by side, the second one narrower if need be (down to `min_width`), or
// else one above the other. `keypad` is updated when it moves. Only a
// screen too small for both has them overlap.
Box beside(Box& keypad, int width, int height, pm::ScreenSize screen, int min_width);

// The allowance for the window manager's title bar above a window's interior.
int title_allowance(const Box& box);

}  // namespace shell
