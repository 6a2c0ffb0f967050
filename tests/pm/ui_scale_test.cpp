// The scale the keypad is drawn at, from TOVALIN_SCALE, Xft.dpi and the
// screen's resolution, in that order; nonsense is said and left aside, and
// silly values are held to what can still be used.
#include <gtest/gtest.h>

#include "platform/pm/ui_scale.h"

namespace pmtest {
namespace {

// Feeds a table of inputs through pm::choose_ui_scale, one parameterized test per row, and checks
// both the factor and whether a warning came back. An unset optional in a row stands for a source
// that is absent, as opposed to one that is present but empty or unreadable. A separate test
// checks how pm::scaled_size rounds.
struct ScaleRow {
  std::string_view name;
  std::optional<std::string_view> override_text;
  std::optional<std::string_view> xft_dpi;
  std::optional<double> screen_dpi;
  double factor;
  bool warns;
};

// Screen values are divided by 96 and taken to quarter steps: 130 / 96 is about 1.354 and gives
// 1.25. The screen's factor is held between 1.0 and 4.0, the override's between 0.5 and 4.0. Only
// a bad override warns; a bad Xft.dpi is passed over in silence.
const ScaleRow scale_rows[] = {
    {"NothingKnown", {}, {}, {}, 1.0, false},
    {"Screen96", {}, {}, 96.0, 1.0, false},
    {"XvfbDefault100", {}, {}, 100.0, 1.0, false},
    {"Screen192", {}, {}, 192.0, 2.0, false},
    {"Screen144", {}, {}, 144.0, 1.5, false},
    {"ScreenInQuarterSteps", {}, {}, 130.0, 1.25, false},
    {"SmallScreenDpiNeverShrinks", {}, {}, 72.0, 1.0, false},
    {"HugeScreenDpiHeld", {}, {}, 2000.0, 4.0, false},
    {"XftBeforeScreen", {}, "192", 96.0, 2.0, false},
    {"XftAsItIs", {}, "120", 192.0, 1.25, false},
    {"XftWithBlanks", {}, " 144 ", {}, 1.5, false},
    {"XftNonsenseLeavesTheScreen", {}, "big", 192.0, 2.0, false},
    {"XftZeroLeavesTheScreen", {}, "0", {}, 1.0, false},
    {"OverrideBeforeAll", "1.5", "192", 192.0, 1.5, false},
    {"OverrideMayShrink", "0.75", {}, {}, 0.75, false},
    {"OverrideHeldBelow", "0.01", {}, {}, 0.5, false},
    {"OverrideHeldAbove", "100", {}, {}, 4.0, false},
    {"OverrideEmptyIsUnset", "", "192", {}, 2.0, false},
    {"OverrideNonsenseWarns", "two", "192", {}, 2.0, true},
    {"OverrideNegativeWarns", "-2", {}, 96.0, 1.0, true},
    {"OverrideTrailingWarns", "2x", {}, {}, 1.0, true},
    {"OverrideInfinityWarns", "inf", {}, {}, 1.0, true},
};

class UiScale : public ::testing::TestWithParam<ScaleRow> {};

TEST_P(UiScale, ComesFromTheFirstSourceThatMakesSense) {
  const ScaleRow& row = GetParam();
  const pm::UiScale scale = pm::choose_ui_scale({row.override_text, row.xft_dpi, row.screen_dpi});
  EXPECT_DOUBLE_EQ(scale.factor, row.factor);
  EXPECT_EQ(!scale.warning.empty(), row.warns) << scale.warning;
  if (row.warns) {
    // The warning has to name the variable, so that the user knows which setting was left aside.
    EXPECT_NE(scale.warning.find("TOVALIN_SCALE"), std::string::npos);
  }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pm, UiScale, ::testing::ValuesIn(scale_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiScaleSize, At96DpiEveryPixelStaysAndScaledSizesRound) {
  EXPECT_EQ(pm::scaled_size(14, 1.0), 14);
  EXPECT_EQ(pm::scaled_size(14, 2.0), 28);
  EXPECT_EQ(pm::scaled_size(14, 1.25), 18);  // 17.5 rounds up
  // 0.5 rounds up to 1, so a one-pixel length does not vanish.
  EXPECT_EQ(pm::scaled_size(1, 0.5), 1);
}

}  // namespace
}  // namespace pmtest
