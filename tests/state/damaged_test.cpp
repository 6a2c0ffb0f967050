// State files that cannot be trusted, or kept: the calculator starts with
// what it can trust, says so in one line naming the file, keeps a damaged
// file beside as PROGRAM.state.bad and never crashes; a folder it cannot
// write in is said once and the keys go on working.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "macro/state_format.h"
#include "tests/state/support.h"

namespace state_test {
namespace {

struct Damaged {
  const char* name;
  std::string text;
  const char* register7;  // what MR 0 7 then shows
  const char* register8;
};

void PrintTo(const Damaged& d, std::ostream* out) { *out << d.name; }

const std::string head = "tovalin-state 1\nprecision 9\nform scientific\n";

const Damaged damaged[] = {
    {"not a state file", "hello\nregister 7 1\nend\n", "0", "0"},
    {"empty", "", "0", "0"},
    {"an unknown version", "tovalin-state 2\nregister 7 1\nend\n", "0", "0"},
    {"cut in a line", head + "register 8 3\nregister 7 12", "0", "3"},
    {"cut at a line's end", head + "register 7 12.5\n", "12.5", "0"},
    {"a register that is no number", head + "register 7 abc\nregister 8 3\nend\n", "0", "3"},
    {"an empty register", head + "register 7 \nregister 8 3\nend\n", "0", "3"},
    {"a bad escape", head + "register 7 1\\q\nregister 8 3\nend\n", "0", "3"},
    {"register 51", head + "register 51 4\nregister 8 3\nend\n", "0", "3"},
    {"a register twice", head + "register 8 3\nregister 8 4\nend\n", "0", "3"},
    {"a precision the number check refuses", "tovalin-state 1\nprecision 500\nregister 8 3\nend\n", "0", "3"},
    {"binary bytes", head + std::string("\0\xff\x01\n", 4) + "register 8 3\nend\n", "0", "3"},
    {"an item after the end", head + "register 8 3\nend\nregister 7 1\n", "0", "3"},
    {"oversized", head + "register 8 3\n" + std::string(macro::max_state_file_size, '#') + "\nend\n", "0",
     "0"},
};

class DamagedFile : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedFile, StartsWithWhatItCanTrustAndKeepsTheFileAside) {
  const Damaged& d = GetParam();
  Place place;
  place.write_state("tovalin4", d.text);
  const fs::path file = place.state_file("tovalin4");
  const Driven run = drive(place, "tovalin4", "MR 0 7 MR 0 8 1 / 3 =");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.displays.size(), 11u);
  EXPECT_EQ(run.displays[3], d.register7);
  EXPECT_EQ(run.displays[6], d.register8);
  EXPECT_EQ(run.displays[10], "0.333333333");  // the start precision
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_NE(run.errors[0].find(file.string() + " is damaged"), std::string::npos) << run.errors[0];
  EXPECT_NE(run.errors[0].find(file.string() + ".bad"), std::string::npos) << run.errors[0];
  EXPECT_TRUE(Place::read(file.string() + ".bad") == d.text) << "the damaged file is not kept as it was";
  // What was trusted is written again, whole.
  const macro::ParsedState again = macro::parse_state(Place::read(file));
  EXPECT_EQ(again.damage, "");
  EXPECT_EQ(again.saved.registers[7].value_or("0"), d.register8);
}

INSTANTIATE_TEST_SUITE_P(State, DamagedFile, testing::ValuesIn(damaged),
                         [](const auto& info) { return std::to_string(info.index); });

// The state's fault said once, and the tape's (written by a thread of its
// own, so in either order) at most once, or exactly once when `tape_too`.
void expect_said_once(const std::vector<std::string>& errors, bool tape_too) {
  int state = 0, tape = 0;
  for (const std::string& line : errors) {
    if (line.find("cannot keep the state") != std::string::npos) ++state;
    else if (line.find("cannot write the tape") != std::string::npos) ++tape;
    else ADD_FAILURE() << "said: " << line;
  }
  EXPECT_EQ(state, 1);
  EXPECT_LE(tape, 1);
  if (tape_too) {
    EXPECT_EQ(tape, 1);
  }
}

// As nobody, in a state folder of root's: the file is read but cannot be
// written; said once for several changes, and the registers still work.
TEST(State, AFolderItCannotWriteInIsSaidOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the driver as nobody";
  Place place(true);
  const std::string kept = head + "register 7 12.5\nend\n";
  place.write_state("tovalin4", kept);
  fs::permissions(place.state_home() / "tovalin", fs::perms::owner_all | fs::perms::group_read |
                                                      fs::perms::group_exec | fs::perms::others_read |
                                                      fs::perms::others_exec);
  fs::permissions(place.state_file("tovalin4"), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
  const Driven run = drive(place, "tovalin4", "MR 0 7 5 MS 0 8 MR 0 8 4 P Scientific", {}, as_nobody());
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.displays.size(), 14u);
  EXPECT_EQ(run.displays[3], "12.5");
  EXPECT_EQ(run.displays[10], "5");
  // The state once, and the tape, which cannot be written there either, once.
  expect_said_once(run.errors, true);
  EXPECT_EQ(Place::read(place.state_file("tovalin4")), kept);
}

// A write that fails half-way, as on a full disk: the old file stays whole,
// no temporary file is left, it is said once, and the registers work.
TEST(State, AWriteThatFailsHalfWayLeavesTheOldFile) {
  Place place;
  const std::string kept = head + "register 7 12.5\nend\n";
  place.write_state("tovalin4", kept);
  place.write_macro("PROGRAM1.CAL", "'SET 9' copies(7, 600)\nreturn rc\n");
  const Driven run = drive(place, "tovalin4", "P1 5 MS 0 8 MR 0 8 MR 0 7", {}, with_file_limit(1));
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.displays.size(), 12u);
  EXPECT_EQ(run.displays[1], "0");  // the SET's answer
  EXPECT_EQ(run.displays[8], "5");
  EXPECT_EQ(run.displays[11], "12.5");
  // The tape's few bytes may still fit where the state did not.
  expect_said_once(run.errors, false);
  EXPECT_EQ(Place::read(place.state_file("tovalin4")), kept);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(place.state_home() / "tovalin"))
    files += entry.exists() && entry.path().extension() != ".tape";  // the tape is a file of its own
  EXPECT_EQ(files, 1);
}

// No folder can be made where XDG_STATE_HOME points: said once, for the
// state and the tape alike, and the keys work.
TEST(State, NoStateFolderIsSaidOnce) {
  Place place;
  std::ofstream(place.state_home() / "tovalin") << "a file where the folder would go\n";
  const Driven run = drive(place, "tovalin4", "5 MS 0 8 MR 0 8");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.displays.back(), "5");
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_NE(run.errors[0].find("cannot keep the state"), std::string::npos) << run.errors[0];
}

}  // namespace
}  // namespace state_test
