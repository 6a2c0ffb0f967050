// --check on the shipped folder and on a table of broken ones, through the
// real programs in fresh processes: the verdict lines, the last line, the
// status, and that neither the folder nor the state changes.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/check/support.h"
#include "tests/support/state_home.h"
#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using check_test::run_program;
using check_test::snapshot;
using test_support::WorkFolder;

// For a text of one line rfind gives npos, and npos + 1 wraps to 0, so the whole line is returned;
// "a\nb\n" gives "b".
std::string last_line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t.substr(t.rfind('\n') + 1);
}

// Changes the first match only. The assertion makes a case fail when the shipped macro no longer
// holds `from`, where it would otherwise test an unbroken folder; it leaves only this function,
// and the calling test runs on.
void replace_in(const WorkFolder& folder, const std::string& name, const std::string& from, const std::string& to) {
  std::string text = folder.read(name);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  folder.write(name, text);
}

TEST(Check, ShippedFolderPassesInBothProgramsAndChangesNothing) {
  for (const char* program : {"tovalin4", "tovalin6"}) {
    WorkFolder folder("check-shipped", WorkFolder::Place::aside);
    folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
    // A new, empty state folder for each program, so that anything found in it at the end was
    // written by this run.
    const std::string state = test_support::fresh_state_home();
    const std::string before = snapshot(folder.path());
    const auto run = run_program(program, {"--check", folder.path().string()}, "/", {"XDG_STATE_HOME=" + state});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The same 17 stand behind each "16 passed, 1 failed" in the table of broken folders, so a
    // change in the number of macros that count has to be made in both places.
    EXPECT_EQ(last_line(run.out), "17 passed, 0 failed") << run.out;
    EXPECT_NE(run.out.find("PLUS.CAL: passed (3 examples)\n"), std::string::npos) << run.out;
    EXPECT_EQ(snapshot(folder.path()), before);
    EXPECT_TRUE(fs::is_empty(state)) << "--check wrote into the state folder";
  }
}

// One way to spoil a fresh copy of the shipped macros: `breaks` does it, `says` is a piece the
// output must contain, and `tally` is the whole last line.
struct Broken {
  const char* name;
  std::function<void(const WorkFolder&)> breaks;
  const char* says;  // in the output
  const char* tally;
};
// GoogleTest finds this through the argument's type and names the case in its messages instead of
// dumping the struct's bytes.
void PrintTo(const Broken& b, std::ostream* out) { *out << b.name; }

class CheckBroken : public ::testing::TestWithParam<Broken> {};

// The snapshot is taken after the damage, so it is the broken folder that must come through
// unchanged. The limit of 2 seconds keeps the endless macro short and is the number its expected
// message quotes.
TEST_P(CheckBroken, SaysWhichAndHow) {
  WorkFolder folder("check-broken", WorkFolder::Place::aside);
  folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
  GetParam().breaks(folder);
  const std::string before = snapshot(folder.path());
  // Run from another folder with a relative DIR.
  const auto run = run_program("tovalin4", {"--check", folder.path().filename().string()},
                               folder.path().parent_path(), {test_support::fresh_state_setting(), "TOVALIN_CHECK_SECONDS=2"});
  // Status 1 means that a macro failed; operands that are refused give 2.
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(GetParam().says), std::string::npos) << run.out;
  EXPECT_EQ(last_line(run.out), GetParam().tally) << run.out;
  EXPECT_EQ(snapshot(folder.path()), before);
}

// Each case spoils one macro, and a missing file counts as failed, so the total stays 17. In
// WrongSum b grows by 1, so 2 + 3 shows 6. The SyntaxError text stops before the line number,
// since only a part of the output has to match. LoopsForever hangs only when the first argument is
// 5, as in its example "5 P4 120".
const Broken broken[] = {
    {"WrongSum", [](const WorkFolder& f) { replace_in(f, "PLUS.CAL", "\nparse arg a, b\n", "\nparse arg a, b\nb = b + 1\n"); },
     "PLUS.CAL: failed (3 examples)\n  line 2: \"2 + 3 = 5\": the display shows \"6\", wanted \"5\"\n",
     "16 passed, 1 failed"},
    {"SyntaxError", [](const WorkFolder& f) { replace_in(f, "MINUS.CAL", "\nparse arg a, b\n", "\nparse arg a, b\nif then\n"); },
     "MINUS.CAL: failed (2 examples)\n  line 2: \"5 - 3 = 2\": the display shows \"Error\", wanted \"2\"\n"
     "    Error 64 running \"MINUS.CAL\": [Syntax error while parsing]\n    Error 64.1: [Syntax error at line ",
     "16 passed, 1 failed"},
    {"MissingFile", [](const WorkFolder& f) { f.remove("POWER.CAL"); }, "POWER.CAL: failed: the file is missing\n",
     "16 passed, 1 failed"},
    {"MalformedExamples",
     [](const WorkFolder& f) {
       replace_in(f, "PROGRAM3.CAL", " * Example: 1 2 P3 144\n", " * Example: 12 P3 144\n * Example:\n * Example: Q 5\n");
     },
     "PROGRAM3.CAL: failed (4 examples)\n"
     "  line 2: \"12 P3 144\" is no example: '12' is not one key: type each digit as a word of its own\n"
     "  line 3: \"\" is no example: an example needs at least one key and the display it leads to\n"
     "  line 4: \"Q 5\": the keypad has not every key of it\n",
     "16 passed, 1 failed"},
    {"LoopsForever",
     [](const WorkFolder& f) { replace_in(f, "PROGRAM4.CAL", "\nsignal on syntax", "\nif arg(1) = 5 then do forever; end\nsignal on syntax"); },
     "PROGRAM4.CAL: failed (2 examples)\n  line 2: \"5 P4 120\": it did not end within 2 seconds\n", "16 passed, 1 failed"},
};
// The case's name ends the test's name, as in Folders/CheckBroken.SaysWhichAndHow/WrongSum, so it
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Folders, CheckBroken, ::testing::ValuesIn(broken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Check, BadOperandsAreRefused) {
  WorkFolder folder("check-operands", WorkFolder::Place::aside);
  auto run = run_program("tovalin4", {"--check", (folder.path() / "none").string()}, "/");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("is not a folder"), std::string::npos) << run.err;
  // This folder exists, though empty, so the complaint is about the macro's name and not about the
  // folder.
  run = run_program("tovalin6", {"--check", folder.path().string(), "NOSUCH.CAL"}, "/");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("NOSUCH.CAL is none of the macro files"), std::string::npos) << run.err;
}

TEST(Check, OneMacroByNameAndNoExamplesCountsNeither) {
  WorkFolder folder("check-one", WorkFolder::Place::aside);
  folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
  folder.write("PROGRAM3.CAL", "/* my own square, no examples */\nreturn arg(1) * arg(1)\n");
  const auto run = run_program("tovalin4", {"--check", folder.path().string(), "PROGRAM3.CAL", "PLUS.CAL"}, "/",
                               {test_support::fresh_state_setting()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The whole output is compared, so a line about any macro not named would fail the test.
  // PROGRAM3.CAL has no examples and is left out of the tally: two names, but 1 passed and status
  // 0.
  EXPECT_EQ(run.out, "PROGRAM3.CAL: no examples\nPLUS.CAL: passed (3 examples)\n1 passed, 0 failed\n");
}

}  // namespace
