// The tape of the four calculators through the key driver, which keeps it as
// the programs do: the lines key sequences leave, the whole results of
// chains against Python's decimal (chains.py), recalling a line, the file
// across runs, its cap, a damaged file, TOVALIN_STATE=off and --tape.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/key_driver.h"
#include "tests/support/state_home.h"
#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::DriverRun;
using test_support::WorkFolder;

// A macro folder (empty: the driver takes the shipped macros) and a state
// folder, used by several runs in turn.
struct Place {
  WorkFolder folder{"tape", WorkFolder::Place::aside};
  std::string home = test_support::fresh_state_home();

  fs::path tape(std::string_view program) const {
    return fs::path(home) / "tovalin" / (std::string(program) + ".tape");
  }
  DriverRun drive(std::string_view program, std::string_view keys,
                  std::vector<std::string> settings = {}) const {
    test_support::DriverOptions options;
    options.settings = std::move(settings);
    options.settings.push_back("XDG_STATE_HOME=" + home);
    return test_support::run_key_driver(folder.path(), program, keys, options);
  }
  // What `PROGRAM --tape` prints, and its exit status.
  std::pair<std::vector<std::string>, int> printed(std::string_view program, std::string_view setting = "") const {
    const fs::path out = folder / "printed.txt";
    const std::string command = "XDG_STATE_HOME='" + home + "' " + std::string(setting) + " " TOVALIN_BINARY_DIR "/" +
                                std::string(program) + " --tape >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return {read_lines(out), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }
  static std::vector<std::string> read_lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string bytes(const fs::path& file) { return test_support::file_text(file); }
};

struct Steps {
  const char* program;
  const char* keys;
  std::vector<std::string> lines;
  std::vector<std::string> settings = {};
  // What `PROGRAM --tape` prints under the same settings, when it differs.
  std::vector<std::string> printed = {};
};

void PrintTo(const Steps& s, std::ostream* out) {
  *out << s.program << ": " << s.keys;
  for (const std::string& setting : s.settings) *out << " " << setting;
}

class Tape : public testing::TestWithParam<Steps> {};

TEST_P(Tape, KeepsEachStepInTheWordsOfItsKeys) {
  const Steps& s = GetParam();
  const Place place;
  const DriverRun run = place.drive(s.program, s.keys, s.settings);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Place::read_lines(place.tape(s.program)), s.lines) << run.displays();
  std::string setting;
  for (const std::string& each : s.settings) setting += each + " ";
  const auto [printed, status] = place.printed(s.program, setting);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(printed, s.printed.empty() ? s.lines : s.printed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, Tape, testing::Values(
    Steps{"tovalin", "2 + 3 Enter x 4 Enter", {"2 + 3 = 5", "5 x 4 = 20"}},
    Steps{"tovalin", "2 + 3 Enter Enter", {"2 + 3 = 5"}},
    Steps{"tovalin", "9 / 0 Enter", {"9 / 0 = Error (division by zero)"}},
    Steps{"tovalin", "9 9 9 9 9 9 9 9 x 9 9 Enter",
          {"99999999 x 99 = Error (beyond -2147483648 to 2147483647)"}},
    Steps{"tovalin2", "2 P1 1 0 Enter 3 P1 Enter", {"2 P1 10 = 1024", "3 P1 = 9"}},
    Steps{"tovalin4", "2 + 3 = x 4 =", {"2 + 3 = 5", "5 x 4 = 20"}},
    Steps{"tovalin4", "2 + 3 = =", {"2 + 3 = 5"}},
    Steps{"tovalin4", "2 + 3 + 4 =", {"2 + 3 = 5", "5 + 4 = 9"}},
    Steps{"tovalin4", "3 x =", {"3 x = 9"}},
    Steps{"tovalin4", "2 P1", {"P1 2 = 1.41421356"}},
    Steps{"tovalin4", "7 + 9 P1", {"7 + 9 = 16", "P1 16 = 4"}},
    Steps{"tovalin4", "5 MS 0 1 MR 0 1 M+ 0 1 M- 0 1 MC 0 1",
          {"5 MS 01", "MR 01 = 5", "5 M+ 01", "5 M- 01", "MC 01"}},
    Steps{"tovalin4", "MR 5 1", {"MR 51 = Error"}},
    Steps{"tovalin4", "9 / 0 =", {"9 / 0 = Error"}},
    Steps{"tovalin4", "1 2 P Scientific Engineering", {"12 P", "Engineering", "Scientific"}},
    Steps{"tovalin6", "1 / 4 = MS 0 2", {"1 / 4 = 0.25", "0.25 MS 02"}},
    // The file keeps '.' for scripts and for a run under another locale;
    // what the user reads has the user's mark.
    Steps{"tovalin4", "1 / 4 = + 1 , 5 =", {"1 / 4 = 0.25", "0.25 + 1.5 = 1.75"}, {"TOVALIN_DECIMAL=,"},
          {"1 / 4 = 0,25", "0,25 + 1,5 = 1,75"}},
    Steps{"tovalin4", "2 P1", {"P1 2 = 1.41421356"}, {"LC_ALL=de_DE.UTF-8"}, {"P1 2 = 1,41421356"}},
    // A key set's key is written as it reads, not by its place.
    Steps{"tovalin4", "1 P1", {"sin 1 = 0.841470985"}, {"TOVALIN_SET=scientific"}}));
// clang-format on

// A run that fails says why on its line, as the display's tooltip does.
TEST(Tape, AFailedRunSaysWhy) {
  const Place place;
  place.folder.write("PROGRAM1.CAL", "/* Fails. */\nreturn 1 +\n");
  const DriverRun run = place.drive("tovalin4", "2 P1");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> lines = Place::read_lines(place.tape("tovalin4"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("P1 2 = Error (PROGRAM1.CAL failed: ")) << lines[0];
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) out.push_back(field);
  return out;
}

// Each step works on every digit of the result before it, not on the 20
// characters shown: the tape against decimal arithmetic at 20, 50 and 100.
TEST(Tape, ChainsCarryEveryDigitOfEachResult) {
  FILE* pipe = popen("/usr/bin/python3 " TOVALIN_SOURCE_DIR "/tests/tape/chains.py", "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << "the reference could not run";
  int chains = 0;
  for (const std::string& line : test_support::lines_of(text)) {
    const std::vector<std::string> f = fields(line);
    ASSERT_GE(f.size(), 3u) << line;
    std::string precision_keys;
    for (const char digit : f[0]) precision_keys += std::string(1, digit) + " ";
    const Place place;
    const DriverRun run = place.drive("tovalin4", precision_keys + "P " + f[1]);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> want{f[0] + " P"};
    want.insert(want.end(), f.begin() + 2, f.end());
    EXPECT_EQ(Place::read_lines(place.tape("tovalin4")), want) << "at " << f[0] << ": " << f[1];
    // The display shows the fit as it always did.
    EXPECT_LE(run.lines.back().display.size(), 20u) << run.lines.back().display;
    ++chains;
  }
  EXPECT_EQ(chains, 12);
}

// A line's result comes back to the display, every digit of it; a line
// without one (a memory key's) is refused.
TEST(Tape, AChosenLineRecallsItsResult) {
  const Place place;
  DriverRun run = place.drive("tovalin4", "5 0 P 1 / 7 = C Tape tape:1 x 7 = C tape:1 + 0 =");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.displays(), "0 5 50 0 1 1 7 0.142857142857142857 0 0 0.142857142857142857 "
                            "0.142857142857142857 7 1 0 1 1 0 1");
  const std::string seventh = "0.14285714285714285714285714285714285714285714285714";
  const std::string product = "0.99999999999999999999999999999999999999999999999998";
  EXPECT_EQ(Place::read_lines(place.tape("tovalin4")),
            (std::vector<std::string>{"50 P", "1 / 7 = " + seventh, seventh + " x 7 = " + product,
                                      product + " + 0 = " + product}));

  run = place.drive("tovalin4", "5 MS 0 1 Tape tape:1");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.lines.back().sound, "alarm");

  run = place.drive("tovalin", "2 + 3 Enter C Tape tape:1 + 1 Enter");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.displays(), "0 2 2 3 5 0 0 5 5 1 6");

  // Under a decimal comma the view shows "0,25" and the number enters as 0.25.
  const Place comma;
  run = comma.drive("tovalin4", "1 / 4 = C Tape tape:1 x 4 =", {"TOVALIN_DECIMAL=,"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.displays(), "0 1 1 4 0,25 0 0 0,25 0,25 4 1");
  EXPECT_EQ(Place::read_lines(comma.tape("tovalin4")), (std::vector<std::string>{"1 / 4 = 0.25", "0.25 x 4 = 1"}));
}

// Clear empties the tape, the file too; Undo puts it back before the steps
// that come after.
TEST(Tape, ClearingCanBeUndone) {
  const Place place;
  ASSERT_EQ(place.drive("tovalin", "2 + 3 Enter").status, 0);
  DriverRun run = place.drive("tovalin", "Tape Clear Undo 4 x 5 Enter");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Place::read_lines(place.tape("tovalin")), (std::vector<std::string>{"2 + 3 = 5", "4 x 5 = 20"}));
  run = place.drive("tovalin4", "1 + 1 = Tape Clear");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Place::read_lines(place.tape("tovalin4")), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(place.tape("tovalin4")));
}

TEST(Tape, IsKeptAcrossRunsAndPrintedForScripts) {
  const Place place;
  ASSERT_EQ(place.drive("tovalin4", "2 + 3 =").status, 0);
  ASSERT_EQ(place.drive("tovalin4", "4 x 5 =").status, 0);
  const auto [lines, status] = place.printed("tovalin4");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"2 + 3 = 5", "4 x 5 = 20"}));
  EXPECT_EQ(place.printed("tovalin").first, std::vector<std::string>{}) << "each program has its own tape";
}

// The newest 10,000 lines are kept; the file may run a little past that
// between trims, but never shows more.
TEST(Tape, KeepsTheNewestTenThousandLines) {
  const Place place;
  fs::create_directories(place.tape("tovalin").parent_path());
  {
    std::ofstream out(place.tape("tovalin"), std::ios::binary);
    for (int i = 1; i <= 11000; ++i) out << i << " + 0 = " << i << '\n';
  }
  ASSERT_EQ(place.drive("tovalin", "2 + 3 Enter").status, 0);
  const auto [lines, status] = place.printed("tovalin");
  ASSERT_EQ(lines.size(), 10000u);
  EXPECT_EQ(lines.front(), "1002 + 0 = 1002");
  EXPECT_EQ(lines.back(), "2 + 3 = 5");
  EXPECT_EQ(Place::read_lines(place.tape("tovalin")), lines);
}

// A torn last line and a line that is not UTF-8: the rest is kept, the
// damage said once, the damaged file kept aside as it was.
TEST(Tape, ADamagedTapeKeepsWhatReadsWell) {
  const Place place;
  fs::create_directories(place.tape("tovalin4").parent_path());
  const std::string damaged = "1 + 1 = 2\n\xff\xfe = 3\n2 + 2 = 4\n3 + 3 = ";
  std::ofstream(place.tape("tovalin4"), std::ios::binary) << damaged;
  DriverRun run = place.drive("tovalin4", "2 + 3 =");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.displays(), "0 2 2 3 5");
  ASSERT_EQ(run.errors.size(), 2u) << run.output;  // the shipped-macros note, and the damage
  EXPECT_NE(run.errors[1].find("tovalin4.tape is damaged (line 2 holds a byte that is not UTF-8)"),
            std::string::npos)
      << run.errors[1];
  EXPECT_EQ(Place::bytes(place.tape("tovalin4").string() + ".bad"), damaged);
  EXPECT_EQ(Place::read_lines(place.tape("tovalin4")),
            (std::vector<std::string>{"1 + 1 = 2", "2 + 2 = 4", "2 + 3 = 5"}));
  run = place.drive("tovalin4", "1 =");
  EXPECT_EQ(run.errors.size(), 1u) << "said once";
}

// The peak resident size of a run of `keys`, as the driver measures it.
long peak_kib(const Place& place, std::string_view keys) {
  const DriverRun run = place.drive("tovalin4", keys, {"TOVALIN_KEYS_PEAK=1"});
  long peak = -1;
  for (const std::string& line : run.errors) std::sscanf(line.c_str(), "tovalin-keys: peak %ld KiB", &peak);
  EXPECT_GT(peak, 0) << testing::PrintToString(run.errors);
  return peak;
}

// A full tape is not read at start, and the first step counts its lines a
// piece at a time: the peak stays within 1 MB of a run without one.
TEST(Tape, AFullTapeCostsNoMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory is no figure of ours";
#endif
  const Place empty, full;
  fs::create_directories(full.tape("tovalin4").parent_path());
  {
    std::ofstream out(full.tape("tovalin4"), std::ios::binary);
    for (int i = 0; i < 10000; ++i)
      out << i << ".142857142857142857142857142857 x 7 = 0.99999999999999999999999999999999999999999998\n";
  }
  const long without = peak_kib(empty, "2 + 3 = x 4 =");
  const long with = peak_kib(full, "2 + 3 = x 4 =");
  EXPECT_LT(with, without + 1024) << "KiB with a full tape against one without";
  EXPECT_EQ(Place::read_lines(full.tape("tovalin4")).size(), 10002u);
}

TEST(Tape, StateOffKeepsNone) {
  const Place place;
  const DriverRun run = place.drive("tovalin2", "2 P1 3 Enter", {"TOVALIN_STATE=off"});
  ASSERT_EQ(run.status, 0);
  EXPECT_FALSE(fs::exists(place.tape("tovalin2")));
  EXPECT_FALSE(fs::exists(fs::path(place.home) / "tovalin")) << "nothing at all is written";
  EXPECT_EQ(place.printed("tovalin2", "TOVALIN_STATE=off").first, std::vector<std::string>{});
}

TEST(Tape, TakesNoOperand) {
  const Place place;
  EXPECT_EQ(place.printed("tovalin6 --tape").second, 2) << "one word too many";
}

}  // namespace
