// Where windows open: the remembered place per screen, the offset of a
// second instance, windows kept within the screen, and the console beside
// the keypad (the sizes of tovalin6 at 96 and 192 dpi).
#include "shell/placement.h"

#include <gtest/gtest.h>

namespace shell_test {
namespace {

using shell::Box;
using shell::Place;

constexpr pm::ScreenSize small_screen{1024, 768};
constexpr pm::ScreenSize laptop{1280, 900};
constexpr Box keypad{225, 385, 297, 298};  // tovalin4 at 96 dpi, where its template puts it

TEST(Places, ReadAndWriteTheirWords) {
  EXPECT_EQ(shell::parse_place("1280x900 412 230"), (Place{"1280x900", 412, 230}));
  EXPECT_EQ(shell::format_place({"1280x900", 412, -3}), "1280x900 412 -3");
  for (const char* bad : {"", "1280x900", "1280x900 1", "1280 1 2", "0x900 1 2", "1280x900 1 2 3", "1280x900 a 2",
                          "+1280x900 1 2", "1280x900 1 2.5"})
    EXPECT_FALSE(shell::parse_place(bad)) << bad;
}

TEST(Places, KeepOnePerScreenNewestFirst) {
  std::vector<Place> places = {{"1024x768", 1, 2}, {"1280x900", 3, 4}};
  places = shell::with_place(places, {"1280x900", 5, 6});
  EXPECT_EQ(places, (std::vector<Place>{{"1280x900", 5, 6}, {"1024x768", 1, 2}}));
  for (int i = 0; i < 20; ++i) places = shell::with_place(places, {std::to_string(100 + i) + "x100", i, i});
  EXPECT_EQ(places.size(), shell::max_places);
  EXPECT_EQ(places.front().screen, "119x100");
}

TEST(Opening, IsTheRememberedPlaceOfThisScreen) {
  const std::vector<Place> places = {{"1280x900", 700, 300}, {"1024x768", 40, 60}};
  EXPECT_EQ(shell::opening_box(places, small_screen, keypad, 0), (Box{40, 60, 297, 298}));
  EXPECT_EQ(shell::opening_box(places, laptop, keypad, 0), (Box{700, 300, 297, 298}));
  EXPECT_EQ(shell::opening_box({}, laptop, keypad, 0), keypad);
}

TEST(Opening, StaysWithinTheScreen) {
  const std::vector<Place> places = {{"1024x768", 2000, -50}};
  const Box b = shell::opening_box(places, small_screen, keypad, 0);
  EXPECT_EQ(b.left, 1024 - 297);
  EXPECT_EQ(b.top, shell::title_allowance(b));
}

TEST(Opening, OfASecondInstanceIsOffsetAndStillOnTheScreen) {
  const Box first = shell::opening_box({}, small_screen, keypad, 0);
  const Box second = shell::opening_box({}, small_screen, keypad, 1);
  EXPECT_GT(second.left, first.left);
  EXPECT_GT(second.top, first.top);
  // In the lower right corner the step goes back the other way.
  const std::vector<Place> corner = {{"1024x768", 1024 - 297, 768 - 298}};
  const Box a = shell::opening_box(corner, small_screen, keypad, 0);
  const Box b = shell::opening_box(corner, small_screen, keypad, 1);
  EXPECT_LT(b.left, a.left);
  EXPECT_LT(b.top, a.top);
}

bool overlap(const Box& a, const Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

bool within(const Box& b, pm::ScreenSize s) {
  return b.left >= 0 && b.top >= 0 && b.left + b.width <= s.width && b.top + b.height <= s.height;
}

struct BesideRow {
  const char* what;
  pm::ScreenSize screen;
  Box keypad;
  int width, height;
  bool narrower;  // the console had to be made narrower to fit
};

// tovalin6: the keypad 280x355 and the console 425x355 at 96 dpi, twice that at 192.
const BesideRow beside_rows[] = {
    {"96 dpi, room on the right", small_screen, {225, 40, 280, 355}, 425, 355, false},
    {"96 dpi, keypad at the right edge", small_screen, {740, 40, 280, 355}, 425, 355, false},
    {"192 dpi on 1280x900", laptop, {425, 70, 561, 710}, 850, 710, true},
    {"192 dpi, room when the keypad moves", {1600, 900}, {600, 70, 561, 710}, 850, 710, false},
};

class Beside : public testing::TestWithParam<BesideRow> {};

TEST_P(Beside, TheConsoleStandsBesideTheKeypadWithinTheScreen) {
  const BesideRow& r = GetParam();
  Box k = r.keypad;
  const Box c = shell::beside(k, r.width, r.height, r.screen, r.width / 2);
  EXPECT_FALSE(overlap(k, c));
  EXPECT_TRUE(within(k, r.screen));
  EXPECT_TRUE(within(c, r.screen));
  EXPECT_EQ(c.height, r.height);
  EXPECT_EQ(c.width < r.width, r.narrower);
}

INSTANTIATE_TEST_SUITE_P(Placement, Beside, testing::ValuesIn(beside_rows));

}  // namespace
}  // namespace shell_test
