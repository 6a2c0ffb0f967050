// The state file's text: any register text comes back byte for byte, and the
// escapes keep the file one item a line.
#include <gtest/gtest.h>

#include <string>

#include "macro/state_format.h"

namespace state_test {
namespace {

// A saved state is written with format_state and read back with parse_state, where an empty damage
// text means that nothing was rejected. The parameterised cases check both the escaped form and
// the text that returns; the others start from handwritten text or a register too long to keep.
// The file counts registers from 1 and the array from 0, so register 50 is registers[49].
struct Escaped {
  std::string text;
  std::string written;
};

class Escapes : public testing::TestWithParam<Escaped> {};

TEST_P(Escapes, ComeBackExactly) {
  const Escaped& e = GetParam();
  EXPECT_EQ(macro::escape_text(e.text), e.written);
  macro::SavedState saved;
  saved.precision = "12";
  saved.form = 1;
  saved.registers[49] = e.text;
  const std::string file = macro::format_state(saved);
  // The line ends on both sides prove that the register takes exactly one line.
  EXPECT_NE(file.find("\nregister 50 " + e.written + "\n"), std::string::npos) << file;
  const macro::ParsedState parsed = macro::parse_state(file);
  EXPECT_EQ(parsed.damage, "");
  EXPECT_EQ(parsed.saved.registers[49], e.text);
  EXPECT_EQ(parsed.saved.precision, "12");
  EXPECT_EQ(parsed.saved.form, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(State, Escapes, testing::Values(
    Escaped{"12.5", "12.5"},
    Escaped{"1 2", "1 2"},
    Escaped{" 12 ", "\\x2012\\x20"},
    Escaped{"a\\b", "a\\\\b"},
    Escaped{"\\x41", "\\\\x41"},
    Escaped{std::string("\n\r\0\t", 4), "\\x0A\\x0D\\x00\\x09"},
    Escaped{"\x7f\x80\xff", "\\x7F\\x80\\xFF"},
    Escaped{"end", "end"}));
// clang-format on

TEST(StateFormat, ReadsRawBytesAndEitherCaseOfHex) {
  const macro::ParsedState parsed =
      macro::parse_state("tovalin-state 1\nregister 3 \xc3\xa9\\x2a\\x2A\nend\n");
  EXPECT_EQ(parsed.damage, "");
  EXPECT_EQ(parsed.saved.registers[2], "\xc3\xa9**");
}

TEST(StateFormat, LeavesOutWhatCouldNotBeReadBack) {
  macro::SavedState saved;
  // One character over the limit: this register is dropped without counting as damage, and its
  // neighbour survives.
  saved.registers[0] = std::string(macro::max_kept_register_length + 1, '1');
  saved.registers[1] = "2";
  const macro::ParsedState parsed = macro::parse_state(macro::format_state(saved));
  EXPECT_EQ(parsed.damage, "");
  EXPECT_FALSE(parsed.saved.registers[0]);
  EXPECT_EQ(parsed.saved.registers[1], "2");
}

// The keypad's places, one per screen, come back in their order; a bad one
// or a second one for a screen is a fault like any other item's.
TEST(StateFormat, KeepsThePlacesOfTheKeypad) {
  macro::SavedState saved;
  saved.places = {{"1280x900", 412, 230}, {"1024x768", 0, 40}};
  const std::string file = macro::format_state(saved);
  EXPECT_NE(file.find("\nposition 1280x900 412 230\nposition 1024x768 0 40\n"), std::string::npos) << file;
  const macro::ParsedState parsed = macro::parse_state(file);
  EXPECT_EQ(parsed.damage, "");
  EXPECT_EQ(parsed.saved.places, saved.places);
  for (const char* bad : {"position 1280x900 x 3\n", "position 1280x900 1 2\nposition 1280x900 3 4\n"}) {
    const macro::ParsedState p = macro::parse_state(std::string("tovalin-state 1\nprecision 12\n") + bad + "end\n");
    EXPECT_NE(p.damage, "") << bad;
    EXPECT_EQ(p.saved.precision, "12");
  }
}

}  // namespace
}  // namespace state_test
