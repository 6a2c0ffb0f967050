// The shipped macros behind the real tovalin4, driven key by key through the
// key driver in a folder holding copies of macros/*.CAL: what each header
// promises, as a user sees it on the display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/key_driver.h"
#include "tests/support/work_folder.h"

namespace {

// A folder of its own with copies of the shipped macros, removed afterwards.
struct MacroFolder : test_support::WorkFolder {
  MacroFolder() : WorkFolder("tovalin-macros", Place::aside) {
    copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
  }
};

std::vector<std::string> split(const std::string& keys) {
  std::vector<std::string> words;
  std::istringstream in(keys);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct Case {
  const char* keys;
  const char* display;        // after the last key
  bool alarm_at_end = false;  // the last key is refused
};

void PrintTo(const Case& c, std::ostream* out) { *out << "[" << c.keys << "]"; }

class Keys : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // ctest names the driver; a test binary run by hand without it skips these.
    const char* driver = std::getenv("TOVALIN_KEYS");
    if (!driver) GTEST_SKIP() << "TOVALIN_KEYS does not name the key driver";
    ASSERT_EQ(access(driver, X_OK), 0) << driver;
  }
  MacroFolder folder_;
};

TEST_P(Keys, ShowWhatTheMacroHeadersPromise) {
  const Case& c = GetParam();
  const auto keys = split(c.keys);
  const test_support::DriverRun run = test_support::run_key_driver(folder_.path(), "tovalin4", keys);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), keys.size() + 1);
  for (size_t i = 1; i + 1 < run.lines.size(); ++i)
    EXPECT_EQ(run.lines[i].sound, "ok") << "key " << i << ": " << run.lines[i].key;
  EXPECT_EQ(run.lines.back().display, c.display);
  EXPECT_EQ(run.lines.back().sound, c.alarm_at_end ? "alarm" : "ok");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Operators, Keys, testing::Values(
    Case{"2 + 3 =", "5"},
    Case{"7 - 9 =", "-2"},
    Case{"1 . 5 x 4 =", "6"},
    Case{"1 / 3 =", "0.333333333"},
    Case{"7 % 2 =", "3"},
    Case{"7 // 2 =", "1"},
    Case{"2 ** 1 0 =", "1024"},
    Case{"2 + 3 + 4 =", "9"},
    Case{"2 + =", "4"},
    Case{"3 x =", "9"},
    Case{"1 / 0 =", "Error"},
    Case{"1 / 0 = + 2 =", "Error"},
    Case{"1 / 0 = 2 + 3 =", "5"},
    Case{"7 // 0 =", "Error"},
    Case{"2 ** . 5 =", "Error"},
    Case{"0 ** +/- 1 =", "Error"},
    Case{"1 Exp 9 9 9 9 9 9 9 9 9 x 1 0 =", "Error"},
    Case{"+/- + 1 =", "Error"}));
// clang-format on

// A result as long as the display holds reaches it whole, at the precision
// the P key set; how the macros round to fit is theirs (operators_test.cpp).
// clang-format off
INSTANTIATE_TEST_SUITE_P(RoundedToFit, Keys, testing::Values(
    Case{"2 0 P 9 9 9 9 9 9 9 9 ** 9 =", "9.99999910000004E+71"},
    Case{"2 0 P 2 P1", "1.414213562373095049"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(PrecisionAndForm, Keys, testing::Values(
    Case{"4 P 2 / 3 =", "0.6667"},
    Case{"1 P 2 ** 1 2 =", "4E+3"},
    Case{"1 0 1 P", "101", true},
    Case{"0 P", "0", true},
    Case{"1 . 5 P", "1.5", true},
    Case{"1 2 3 4 5 ** 5 =", "2.86718339E+20"},
    Case{"Scientific 1 2 3 4 5 ** 5 =", "286.718339E+18"},
    Case{"Scientific Engineering 1 2 3 4 5 ** 5 =", "2.86718339E+20"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(ProgramKeys, Keys, testing::Values(
    Case{"2 P1", "1.41421356"},
    Case{"7 + 9 P1", "4"},
    Case{"+/- 4 P1", "Error"},
    Case{"4 P2", "0.25"},
    Case{"0 P2", "Error"},
    Case{"1 2 P3", "144"},
    Case{"5 P4", "120"},
    Case{"2 0 P4", "2.43290201E+18"},
    Case{"2 . 5 P4", "Error"},
    Case{"1 0 0 1 P4", "Error"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Memory, Keys, testing::Values(
    Case{"1 2 . 5 MS 0 1", "12.5"},
    Case{"1 2 . 5 MS 0 1 C MR 0 1", "12.5"},
    Case{"5 MS 0 1 3 M+ 0 1 C MR 0 1", "8"},
    Case{"5 MS 5 0 3 M- 5 0 C MR 5 0", "2"},
    Case{"5 MS 0 1 MC 0 1 MR 0 1", "0"},
    Case{"MR 0 7 + 1 =", "1"},
    Case{"5 MS 0 1 MR 0 1 + 1 =", "6"},
    Case{"5 MS 0 0", "Error"},
    Case{"5 MS 5 1", "Error"},
    Case{"MR 0 0", "Error"},
    Case{"M+ 9 9", "Error"},
    Case{"MC 0 0", "Error"},
    Case{"1 / 0 = MS 0 1", "Error"},
    // A memory key leaves a pending operator's left operand alone.
    Case{"2 + 3 MS 0 1 =", "5"},
    Case{"2 + 3 MS 0 1 = MR 0 1", "3"},
    Case{"2 + 3 M+ 0 1 =", "5"},
    Case{"2 + 3 M+ 0 1 = MR 0 1", "3"},
    Case{"1 P 1 M+ 0 1 0 . 3 M- 0 1 MR 0 1", "0.7"}));
// clang-format on

// Each result is the exact one rounded once, whatever the interpreter's own
// arithmetic would give (its answers in the comments).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Exact, Keys, testing::Values(
    Case{"1 0 - 9 . 9 9 9 9 9 9 9 6 =", "4E-8"},                        // 0
    Case{"1 P 1 - 0 . 3 =", "0.7"},                                      // 1
    Case{"1 6 7 ** =", "1.56189085E+371"},                               // 1.56189100E+371
    Case{"1 . 0 0 1 ** 1 0 0 0 0 =", "21916.6813"},                      // 21916.6872
    Case{"1 3 0 9 6 5 . 5 5 1 x =", "1.71519755E+10"},                   // 1.71519756E+10
    Case{"2 / 3 =", "0.666666667"},
    Case{"2 5 P 2 / 3 =", "0.666666666666666667"},
    Case{"2 . 4 0 / 2 =", "1.2"},
    Case{"1 Exp 2 0 % 7 =", "Error"},
    Case{"1 2 3 4 5 6 7 8 9 . 9 % 1 =", "123456789"},                   // 123456790
    Case{"1 2 3 4 5 6 7 8 9 . 1 2 3 // 1 0 =", "9.123"},                 // 9
    Case{"1 2 3 4 5 6 7 8 9 1 2 3 // 1 0 =", "Error"},
    Case{"2 ** +/- 1 0 =", "0.0009765625"},
    Case{"3 4 P1", "5.83095189"},                                        // 5.83095190
    Case{"1 6 8 P4", "2.52607574E+302"},                                 // 2.52607575E+302
    Case{"5 P 2 Exp 1 2 3 4 5 6 7 P1", "4.4721E+617283"},                // Error
    Case{"1 Exp 1 0 P1", "100000"},
    Case{"3 P2", "0.333333333"},
    Case{"9 9 x 1 Exp 9 9 9 9 9 9 9 9 9 =", "Error"},
    Case{"Scientific 9 9 x 1 Exp 9 9 9 9 9 9 9 9 9 =", "Error"},         // 99E+999999999
    Case{"Scientific 9 . 9 x 1 Exp 9 9 9 9 9 9 9 9 9 =", "9.9E+999999999"}));
// clang-format on

}  // namespace
