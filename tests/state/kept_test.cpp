// What tovalin4 and tovalin6 keep between runs, each run a process of its
// own through the key driver: registers, precision and form come back after
// a close; a second instance, TOVALIN_STATE=off and the Scientific box's
// mark behave as a user expects.
#include <gtest/gtest.h>

#include <string>

#include "macro/programs.h"
#include "macro/state_format.h"
#include "platform/pm/headless.h"
#include "platform/pm/keypad.h"
#include "platform/pm/pm.h"
#include "tests/state/support.h"
#include "tests/support/program.h"

namespace state_test {
namespace {

using namespace os2;

// P4 shows what the macros are told: the form and the precision.
constexpr const char* settings_macro = "return CalcForm() CalcPrecision()\n";

class Kept : public testing::TestWithParam<const char*> {};

TEST_P(Kept, RegistersPrecisionAndFormComeBackAfterAClose) {
  const std::string program = GetParam();
  Place place;
  place.write_macro("PROGRAM4.CAL", settings_macro);
  const Driven first = drive(place, program, "1 2 . 5 MS 0 7 4 P Scientific");
  ASSERT_EQ(first.status, 0);
  EXPECT_TRUE(first.errors.empty()) << first.errors.front();

  // The box must read "Engineering" for the driver to find it.
  const Driven second = drive(place, program, "MR 0 7 P4 Engineering");
  ASSERT_EQ(second.status, 0) << (second.errors.empty() ? "" : second.errors.front());
  ASSERT_EQ(second.displays.size(), 6u);
  EXPECT_EQ(second.displays[3], "12.5");
  EXPECT_EQ(second.displays[4], "ENGINEERING 4");

  EXPECT_EQ(fs::status(place.state_file(program)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const Driven third = drive(place, program, "P4 Scientific");
  ASSERT_EQ(third.status, 0);
  EXPECT_EQ(third.displays[1], "SCIENTIFIC 4");
}

INSTANTIATE_TEST_SUITE_P(State, Kept, testing::Values("tovalin4", "tovalin6"));

// Blanks at the end of a register's text, a backslash: kept as they were.
TEST(State, KeepsARegistersTextExactly) {
  Place place;
  place.write_macro("PROGRAM1.CAL", "'SET 7 1.5E3  '\n'SET 8 -.5'\nreturn rc\n");
  place.write_macro("PROGRAM2.CAL", "'GET 7 a'\n'GET 8 b'\nreturn '['a']' b\n");
  ASSERT_EQ(drive(place, "tovalin4", "P1").status, 0);
  EXPECT_NE(Place::read(place.state_file("tovalin4")).find("register 7 1.5E3 \\x20\n"), std::string::npos);
  const Driven again = drive(place, "tovalin4", "P2");
  ASSERT_EQ(again.displays.size(), 2u);
  EXPECT_EQ(again.displays[1], "[1.5E3  ] -.5");
}

// The longest text the state file keeps is kept across a restart; a longer
// one is refused at the SET (RC 6, one line), in both programs that keep
// registers, so nothing the macro was told it stored is lost later.
TEST(State, KeepsTheLongestRegisterAndRefusesALongerOne) {
  for (const char* program : {"tovalin4", "tovalin6"}) {
    Place place;
    place.write_macro("PROGRAM1.CAL",
                      "'SET 7' copies(7, 16384)\na = rc\n'SET 8' copies(8, 16385)\nreturn a rc\n");
    place.write_macro("PROGRAM2.CAL", "'GET 7 a'\n'GET 8 b'\nreturn length(a) length(b)\n");
    const Driven first = drive(place, program, "P1");
    ASSERT_EQ(first.status, 0) << program;
    EXPECT_EQ(first.displays.back(), "0 6") << program;
    int said = 0;
    for (const std::string& line : first.errors)
      said += line.find("SET 8 refused: its value has 16385 characters, and a register keeps at most 16384") !=
              std::string::npos;
    EXPECT_EQ(said, 1) << program;
    const Driven again = drive(place, program, "P2");
    EXPECT_EQ(again.displays.back(), "16384 1") << program;
  }
}

TEST(State, IsFullyOffWithTovalinStateOff) {
  Place place;
  const std::string kept = "tovalin-state 1\nprecision 9\nform scientific\nregister 7 12.5\nend\n";
  place.write_state("tovalin4", kept);
  const Driven run = drive(place, "tovalin4", "MR 0 7 5 MS 0 8 4 P Scientific", {"TOVALIN_STATE=off"});
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(run.errors.empty());
  EXPECT_EQ(run.displays[3], "0");                             // nothing read
  EXPECT_EQ(Place::read(place.state_file("tovalin4")), kept);  // nothing written
  int files = 0;
  for (const auto& entry : fs::directory_iterator(place.state_home() / "tovalin")) files += entry.exists();
  EXPECT_EQ(files, 1);
}

TEST(State, AMissingFileStartsEmptyAndSilently) {
  Place place;
  const Driven run = drive(place, "tovalin4", "MR 0 7");
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  EXPECT_EQ(run.displays.back(), "0");
  EXPECT_FALSE(fs::exists(place.state_file("tovalin4")));  // nothing changed, nothing written
  EXPECT_EQ(fs::status(place.state_home() / "tovalin").permissions() & fs::perms::all, fs::perms::owner_all);
}

// One after the other, the second sees what the first kept. At the same
// time, the last to write wins with a whole file: all it held at its close
// (what it loaded, which may hold what the other had written by then, and
// what it stored itself), never a mix of two writes.
TEST(State, TwoInstancesWriteWholeFiles) {
  Place place;
  ASSERT_EQ(drive(place, "tovalin4", "1 MS 0 1").status, 0);
  ASSERT_EQ(drive(place, "tovalin4", "2 MS 0 2").status, 0);
  const std::string both = "tovalin-state 1\nprecision 9\nform scientific\nregister 1 1\nregister 2 2\nend\n";
  EXPECT_EQ(Place::read(place.state_file("tovalin4")), both);

  Running third(place, "tovalin4", "3 MS 0 3 4 MS 0 4");
  Running fourth(place, "tovalin4", "5 MS 0 5 6 MS 0 6");
  EXPECT_EQ(third.wait().status, 0);
  EXPECT_EQ(fourth.wait().status, 0);
  const std::string last = Place::read(place.state_file("tovalin4"));
  const macro::ParsedState parsed = macro::parse_state(last);
  ASSERT_EQ(parsed.damage, "") << last;
  const auto& r = parsed.saved.registers;
  auto holds = [&](int number) { return r[number - 1].value_or("") == std::to_string(number); };
  EXPECT_TRUE(holds(1) && holds(2)) << last;
  EXPECT_TRUE((holds(3) && holds(4)) || (holds(5) && holds(6))) << last;
  for (int number = 1; number <= 50; ++number) EXPECT_TRUE(!r[number - 1] || holds(number)) << last;
}

// A number check that cannot answer judges nothing: the registers and the
// precision come back as they were kept, the file stays as it is (not set
// aside as damaged), and one line says why nothing was checked. A missing
// check (nullptr) is left out of the folder.
struct Unanswering {
  const char* name;
  const char* check;
};
void PrintTo(const Unanswering& u, std::ostream* out) { *out << u.name; }

class NumberCheckWithoutAnswer : public testing::TestWithParam<Unanswering> {};

TEST_P(NumberCheckWithoutAnswer, KeepsTheStateAsItWas) {
  Place place;
  const std::string kept = "tovalin-state 1\nprecision 4\nform scientific\nregister 7 12.5\nend\n";
  place.write_state("tovalin4", kept);
  if (GetParam().check == nullptr)
    fs::remove(place.macros() / "DATATYPE.CAL");
  else
    place.write_macro("DATATYPE.CAL", GetParam().check);
  const Driven run = drive(place, "tovalin4", "MR 0 7 C 2 / 3 =");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.displays.size(), 9u);
  EXPECT_EQ(run.displays[3], "12.5");
  EXPECT_EQ(run.displays[8], "0.6667");  // the kept precision
  EXPECT_EQ(Place::read(place.state_file("tovalin4")), kept);
  EXPECT_FALSE(fs::exists(place.state_file("tovalin4").string() + ".bad"));
  int said = 0;
  for (const std::string& line : run.errors)
    said += line.find("the number check does not answer") != std::string::npos;
  EXPECT_EQ(said, 1);
}

INSTANTIATE_TEST_SUITE_P(State, NumberCheckWithoutAnswer,
                         testing::Values(Unanswering{"missing", nullptr},
                                         Unanswering{"a REXX error", "x = (\n"},
                                         Unanswering{"failing", "return 1 / 0\n"},
                                         Unanswering{"refusing everything", "return 0\n"}),
                         [](const auto& info) { return std::to_string(info.index); });

// The box shows the form in force at start: its text and its mark.
TEST(State, TheScientificBoxShowsTheKeptForm) {
  Place place;
  const fs::path previous = fs::current_path();
  fs::current_path(place.macros());
  for (const char* form : {"engineering", "scientific"}) {
    place.write_state("tovalin4", std::string("tovalin-state 1\nprecision 9\nform ") + form + "\nend\n");
    test_support::RunningProgram::Options options;
    options.settings = {"XDG_STATE_HOME=" + place.state_home().string()};
    test_support::RunningProgram running(macro::tovalin4_program, options);
    ASSERT_TRUE(running.started());
    const HWND box = WinWindowFromID(running.client(), 274);
    const bool engineering = std::string(form) == "engineering";
    EXPECT_EQ(pm::text(box), engineering ? "Engineering" : "Scientific");
    EXPECT_TRUE(pm::checked(box));  // the form it names is in force
    EXPECT_EQ(pm::field_note(WinWindowFromID(running.client(), 267)), engineering ? "9 \u00b7 ENG" : "9 \u00b7 SCI");
  }
  fs::current_path(previous);
}

}  // namespace
}  // namespace state_test
