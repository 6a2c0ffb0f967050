// The pocket-calculator engine: key sequences and what the display shows
// after each key ("!" marks a key refused with the alarm).
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "integer/arithmetic.h"
#include "integer/engine.h"
#include "tests/integer/drive.h"

namespace {

using integer_test::press_keys;

struct Case {
  const char* keys;
  const char* displays;
};

// clang-format off
const Case cases[] = {
    // An operator applies the one pressed before it, then waits itself.
    {"1 2 + 3 Enter x 2 Enter", "1 12 12 3 15 15 2 30"},
    {"1 + 2 + 3 +", "1 1 2 3 3 6"},
    // An operator with nothing typed works with 0.
    {"5 + + Enter", "5 5 5 5"},
    {"Enter", "0"},
    {"7 - 9 Enter", "7 7 9 -2"},
    // Division truncates towards zero: -7 / 2 is -3, not -4.
    {"0 - 7 Enter / 2 Enter", "0 0 7 -7 -7 2 -3"},
    // Eight digits at most; leading zeros count and are shown while typed.
    {"1 2 3 4 5 6 7 8 9", "1 12 123 1234 12345 123456 1234567 12345678 12345678"},
    {"0 0 7 +", "0 00 007 7"},
    {"0 0 0 0 0 0 0 0 1 +", "0 00 000 0000 00000 000000 0000000 00000000 00000000 0"},
    // A sum, difference or product beyond 32 bits is refused as a division
    // by zero is: the alarm, the number stays, the key pressed is pending.
    // The limits themselves are results; up to 11 characters are shown.
    {"9 9 9 9 9 9 9 9 x 9 9 9 9 9 9 9 9 Enter", "9 99 999 9999 99999 999999 9999999 99999999 99999999 9 99 999 9999 99999 999999 9999999 99999999 99999999!"},
    {"9 9 9 9 9 9 9 9 x 9 9 9 9 9 9 9 9 + 1 Enter", "9 99 999 9999 99999 999999 9999999 99999999 99999999 9 99 999 9999 99999 999999 9999999 99999999 99999999! 1 100000000"},
    {"1 2 3 4 5 6 7 8 x 1 0 0 0 Enter", "1 12 123 1234 12345 123456 1234567 12345678 12345678 1 10 100 1000 12345678!"},
    {"6 5 5 3 6 x 3 2 7 6 8 Enter", "6 65 655 6553 65536 65536 3 32 327 3276 32768 65536!"},
    {"0 - 9 9 9 9 9 9 9 9 x 3 0 Enter", "0 0 9 99 999 9999 99999 999999 9999999 99999999 -99999999 3 30 -99999999!"},
    {"0 - 6 5 5 3 6 x 3 2 7 6 8 Enter", "0 0 6 65 655 6553 65536 -65536 3 32 327 3276 32768 -2147483648"},
    {"0 - 6 5 5 3 6 x 3 2 7 6 8 x 1 Enter", "0 0 6 65 655 6553 65536 -65536 3 32 327 3276 32768 -2147483648 1 -2147483648"},
    {"2 1 4 7 4 8 3 6 x 1 0 0 + 4 7 Enter", "2 21 214 2147 21474 214748 2147483 21474836 21474836 1 10 100 2147483600 4 47 2147483647"},
    {"2 1 4 7 4 8 3 6 x 1 0 0 + 4 8 Enter", "2 21 214 2147 21474 214748 2147483 21474836 21474836 1 10 100 2147483600 4 48 2147483600!"},
    {"2 1 4 7 4 8 3 6 x 1 0 0 + 4 8 + 1 Enter", "2 21 214 2147 21474 214748 2147483 21474836 21474836 1 10 100 2147483600 4 48 2147483600! 1 2147483601"},
    {"0 - 2 1 4 7 4 8 3 6 x 1 0 0 - 4 8 Enter", "0 0 2 21 214 2147 21474 214748 2147483 21474836 -21474836 1 10 100 -2147483600 4 48 -2147483648"},
    {"0 - 2 1 4 7 4 8 3 6 x 1 0 0 - 4 9 Enter", "0 0 2 21 214 2147 21474 214748 2147483 21474836 -21474836 1 10 100 -2147483600 4 49 -2147483600!"},
    {"0 - 6 5 5 3 6 x 3 2 7 6 8 - 1 - 2 Enter", "0 0 6 65 655 6553 65536 -65536 3 32 327 3276 32768 -2147483648 1 -2147483648! 2 -2147483648!"},
    {"2 1 4 7 4 8 3 6 x 1 0 0 + 4 7 - 9 9 9 9 9 9 9 9 Enter", "2 21 214 2147 21474 214748 2147483 21474836 21474836 1 10 100 2147483600 4 47 2147483647 9 99 999 9999 99999 999999 9999999 99999999 2047483648"},
    {"0 - 6 5 5 3 6 x 3 2 7 6 8 Enter / 1 Enter", "0 0 6 65 655 6553 65536 -65536 3 32 327 3276 32768 -2147483648 -2147483648 1 -2147483648"},
    // "C" clears the entry as well as the computation.
    {"1 2 C 3 + 4 Enter", "1 12 0 3 3 4 7"},
    {"5 + 3 C Enter", "5 5 3 0 0"},
    // Division by zero, typed or empty: refused, the number stays, the key
    // pressed is pending as usual.
    {"8 / 0 Enter", "8 8 0 8!"},
    {"8 / Enter", "8 8 8!"},
    {"8 / 0 + 2 Enter", "8 8 0 8! 2 10"},
    {"8 / 0 Enter + 2 Enter", "8 8 0 8! 8 2 10"},
    // Digits typed after "Enter" start a new computation.
    {"2 + 3 Enter 7 + 1 Enter", "2 2 3 5 7 7 1 8"},
    {"2 + 3 Enter 4 Enter", "2 2 3 5 4 4"},
    {"2 + 3 Enter 4 Enter 1", "2 2 3 5 4 4 1"},
    // Straight after "Enter" the computation goes on with the result.
    {"2 + 3 Enter x 4 Enter", "2 2 3 5 5 4 20"},
};
// clang-format on

TEST(Engine, KeySequences) {
  for (const Case& c : cases) EXPECT_EQ(press_keys(c.keys), c.displays) << "keys: " << c.keys;
}

// After every operator key the entry is empty and the display is the
// accumulator, so the next digit starts an entry the display shows in full.
TEST(Engine, DisplayAndEntryAgreeAfterAnOperator) {
  for (const char* keys :
       {"2 + 3 Enter 7 +", "8 / 0 Enter", "1 2 Enter 3 4 Enter", "9 x", "6 5 5 3 6 x 3 2 7 6 8 Enter"}) {
    press_keys(keys);
    EXPECT_EQ(integer::state.entry_length, 0) << keys;
    EXPECT_EQ(std::to_string(integer::state.accumulator), integer::state.display) << keys;
  }
}

TEST(Arithmetic, RefusesWhatDoesNotFitAndNeverTraps) {
  using namespace integer;
  EXPECT_EQ(add32(INT32_MAX - 1, 1), INT32_MAX);
  EXPECT_EQ(add32(INT32_MAX, 1), std::nullopt);
  EXPECT_EQ(add32(INT32_MIN, -1), std::nullopt);
  EXPECT_EQ(add32(INT32_MIN, INT32_MAX), -1);
  EXPECT_EQ(subtract32(INT32_MIN + 1, 1), INT32_MIN);
  EXPECT_EQ(subtract32(INT32_MIN, 1), std::nullopt);
  EXPECT_EQ(subtract32(INT32_MAX, -1), std::nullopt);
  EXPECT_EQ(subtract32(0, INT32_MIN), std::nullopt);
  EXPECT_EQ(subtract32(-1, INT32_MIN), INT32_MAX);
  EXPECT_EQ(multiply32(-65536, 32768), INT32_MIN);
  EXPECT_EQ(multiply32(65536, 32768), std::nullopt);
  EXPECT_EQ(multiply32(INT32_MIN, -1), std::nullopt);
  EXPECT_EQ(multiply32(INT32_MIN, 1), INT32_MIN);
  EXPECT_EQ(multiply32(65536, 65536), std::nullopt);
  EXPECT_EQ(multiply32(99999999, 99999999), std::nullopt);
  EXPECT_EQ(multiply32(-99999999, 99999999), std::nullopt);
  EXPECT_EQ(multiply32(46341, 46340), 2147441940);
  EXPECT_EQ(divide32(INT32_MIN, -1), std::nullopt);
  EXPECT_EQ(divide32(INT32_MIN, 1), INT32_MIN);
  EXPECT_EQ(divide32(-7, 2), -3);
  EXPECT_EQ(divide32(7, -2), -3);
  EXPECT_EQ(divide32(5, 0), std::nullopt);
  EXPECT_EQ(divide32(0, 0), std::nullopt);
}

TEST(Arithmetic, ReadsTheLeadingWholeNumber) {
  struct Read {
    std::string_view text;
    std::optional<std::int32_t> value;  // none: beyond 32 bits
  };
  // clang-format off
  const Read reads[] = {
      {"", 0},           {"abc", 0},      {"-", 0},          {"- 5", 0},      {"42", 42},
      {"+42", 42},       {" -42", -42},   {"\t\n 7", 7},     {"12.75", 12},   {"3E5", 3},
      {"007", 7},        {"2147483647", INT32_MAX},          {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},       {"-2147483649", std::nullopt},          {"4294967297", std::nullopt},
      {"12345678901", std::nullopt},      {"99999999999", std::nullopt},          {"1234567890123456789", std::nullopt},
      {"+2147483647.9", INT32_MAX},       {"0000000000002147483647", INT32_MAX},  {" -0000000000000000042", -42},
      {"12345678901.5", std::nullopt},    {"-0", 0},
  };
  // clang-format on
  for (const Read& r : reads) EXPECT_EQ(integer::parse32(r.text), r.value) << '"' << r.text << '"';
}

}  // namespace
