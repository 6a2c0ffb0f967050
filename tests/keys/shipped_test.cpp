// The key driver in a folder that holds none of a program's macro files runs
// in a copy of the shipped macros/ and says so in one line; in a folder with
// any of them it runs there, as asked, and says nothing of the shipped ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::WorkFolder;

struct Driven {
  int status = -1;
  std::string out, err;
};

// Runs the driver in the current folder (a WorkFolder) with its temporary
// files in ./tmp, so that the test sees whether it leaves any.
Driven drive(const std::string& arguments, const std::string& settings = "") {
  const char* driver = std::getenv("TOVALIN_KEYS");
  if (driver == nullptr) driver = TOVALIN_BINARY_DIR "/tovalin-keys";
  fs::create_directory("tmp");
  const std::string command =
      "TMPDIR=\"$PWD/tmp\" " + settings + " " + driver + " " + arguments + " </dev/null >out.txt 2>err.txt";
  Driven run;
  run.status = std::system(command.c_str());
  run.out = test_support::file_text("out.txt");
  run.err = test_support::file_text("err.txt");
  return run;
}

const std::string shipped_note = "; using the shipped ones from " TOVALIN_SOURCE_DIR "/macros\n";

struct Case {
  const char* name;
  const char* arguments;
  const char* last_line;  // of the output
  bool falls_back;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case cases[] = {
    {"tovalin4", "tovalin4 2 + 3 =", "=\t5\tok\n", true},
    {"tovalin6", "tovalin6 2 x 3 =", "=\t6\tok\n", true},
    {"tovalin2", "tovalin2 2 P1 1 0 Enter", "Enter\t1024\tok\n", true},
    // tovalin reads no files: there is nothing to fall back on.
    {"tovalin", "tovalin 2 + 3 Enter", "Enter\t5\tok\n", false},
};

class Shipped : public testing::TestWithParam<Case> {};

// Under a locale that writes a decimal comma the driver prints what the
// display shows: the comma, on the key too; ',' and '.' typed both enter
// it, and TOVALIN_DECIMAL overrides the locale.
TEST(Locale, ADecimalCommaLocaleShowsTheComma) {
  const WorkFolder folder("tovalin-keys-test");
  struct Row {
    const char* settings;
    const char* arguments;
    const char* last_line;
  };
  const Row rows[] = {
      {"LC_ALL= LC_NUMERIC= LANG=de_DE.UTF-8", "tovalin4 1 / 4 =", "=\t0,25\tok\n"},
      {"LC_ALL=fr_FR.UTF-8 LANG=C", "tovalin6 1 , 5 + 1 =", "=\t2,5\tok\n"},
      {"LC_ALL=de_DE.UTF-8 TOVALIN_DECIMAL=.", "tovalin4 1 / 4 =", "=\t0.25\tok\n"},
      {"LC_ALL=C TOVALIN_DECIMAL=,", "tovalin4 1 0 / 8 =", "=\t1,25\tok\n"},
  };
  for (const Row& r : rows) {
    const Driven run = drive(r.arguments, r.settings);
    EXPECT_EQ(run.status, 0) << r.settings << " " << r.arguments << ": " << run.err;
    EXPECT_TRUE(run.out.ends_with(r.last_line)) << r.settings << " " << r.arguments << ":\n" << run.out;
  }
  // A setting that is no mark is said, and the locale decides.
  const Driven run = drive("tovalin4 1 / 4 =", "LC_ALL=de_DE.UTF-8 TOVALIN_DECIMAL=comma");
  EXPECT_TRUE(run.out.ends_with("=\t0,25\tok\n")) << run.out;
  EXPECT_NE(run.err.find("tovalin4: TOVALIN_DECIMAL 'comma' is neither '.' nor ','; the locale decides\n"),
            std::string::npos)
      << run.err;
}

TEST_P(Shipped, AnEmptyFolderRunsWithACopyOfTheShippedMacros) {
  const Case& c = GetParam();
  WorkFolder folder("tovalin-keys-test");
  const Driven run = drive(c.arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_GE(run.out.size(), std::string(c.last_line).size()) << run.out;
  EXPECT_TRUE(run.out.ends_with(c.last_line)) << run.out;
  if (c.falls_back) {
    EXPECT_EQ(run.err,
              std::string("tovalin-keys: no macro files of ") + c.name + " in this folder" + shipped_note);
  } else {
    EXPECT_EQ(run.err, "");
  }
  EXPECT_TRUE(fs::is_empty("tmp")) << "the copy was left behind";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, Shipped, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Shipped, AFolderWithOneOfTheFilesIsUsedAsItIs) {
  WorkFolder folder("tovalin-keys-test");
  folder.write("PLUS.CAL", "return 42\n");
  const Driven run = drive("tovalin4 2 + 3 =");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("=\t42\tok\n")) << run.out;
  EXPECT_EQ(run.err.find("shipped"), std::string::npos) << run.err;
}

// An edit through the driver changes the copy, never the source tree.
TEST(Shipped, AnEditChangesTheCopyNotTheShippedFile) {
  WorkFolder folder("tovalin-keys-test");
  const std::string before = test_support::file_text(TOVALIN_SOURCE_DIR "/macros/PLUS.CAL");
  folder.write("editor.sh", "#!/bin/sh\nprintf 'return 7\\n' >\"$1\"\n");
  fs::permissions(folder.path() / "editor.sh", fs::perms::owner_all);
  const Driven run = drive("tovalin4 right:+ 2 + 3 =", "TOVALIN_EDITOR=\"$PWD/editor.sh\"");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("=\t7\tok\n")) << run.out;
  EXPECT_EQ(test_support::file_text(TOVALIN_SOURCE_DIR "/macros/PLUS.CAL"), before);
}

}  // namespace
