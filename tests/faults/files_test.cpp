// Macro files that cannot be used, through the whole program: the key of the
// file answers "Error", the start-up names the file once on standard error,
// and every other key goes on working.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/faults/support.h"
#include "tests/support/file_text.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

struct Unusable {
  const char* name;
  void (*make)(const Folder& folder);  // puts something unusable where PLUS.CAL was
  const char* message;                 // its line on standard error; nullptr: none
};

void PrintTo(const Unusable& u, std::ostream* out) { *out << u.name; }

constexpr const char* cannot_read =
    "tovalin4: macro file PLUS.CAL is missing or cannot be read; its key will not run it";

// clang-format off
const Unusable unusable[] = {
    {"missing", [](const Folder& f) { fs::remove(f / "PLUS.CAL"); }, cannot_read},
    {"empty", [](const Folder& f) { f.write("PLUS.CAL", ""); }, "tovalin4: macro file PLUS.CAL is empty; its key will not run it"},
    {"only a comment", [](const Folder& f) { f.write("PLUS.CAL", "/* nothing */\n"); },
     "tovalin4: macro file PLUS.CAL holds no REXX clause; its key will not run it"},
    {"NUL bytes", [](const Folder& f) { f.write("PLUS.CAL", std::string(4096, '\0')); },
     "tovalin4: macro file PLUS.CAL is not text (a NUL byte at offset 0); its key will not run it"},
    {"a NUL after the macro", [](const Folder& f) { f.write("PLUS.CAL", std::string("return 1\n\0return 2\n", 20)); },
     "tovalin4: macro file PLUS.CAL is not text (a NUL byte at offset 9); its key will not run it"},
    {"binary", [](const Folder& f) { f.write("PLUS.CAL", "\x7f" "ELF\x02\x01\x01\x03return 1\n"); },
     "tovalin4: macro file PLUS.CAL is not text (the control byte 0x02 at offset 4); its key will not run it"},
    // Sparse: no disk is used, but reading it whole would take 100 GB of memory.
    {"100 GB", [](const Folder& f) { fs::resize_file(f / "PLUS.CAL", std::uintmax_t{100} << 30); },
     "tovalin4: macro file PLUS.CAL is too large (107374182400 bytes; at most 16777216); its key will not run it"},
    {"one byte over 16 MiB", [](const Folder& f) { f.write("PLUS.CAL", std::string((16u << 20) + 1, ' ')); },
     "tovalin4: macro file PLUS.CAL is too large (16777217 bytes; at most 16777216); its key will not run it"},
    {"directory", [](const Folder& f) { fs::remove(f / "PLUS.CAL"), fs::create_directory(f / "PLUS.CAL"); }, cannot_read},
    // Opening a pipe for reading must not wait for a writer that never comes.
    {"fifo", [](const Folder& f) { fs::remove(f / "PLUS.CAL"), mkfifo((f / "PLUS.CAL").c_str(), 0600); }, cannot_read},
    {"dangling link", [](const Folder& f) { fs::remove(f / "PLUS.CAL"), fs::create_symlink("GONE.CAL", f / "PLUS.CAL"); }, cannot_read},
    {"unreadable", [](const Folder& f) { fs::permissions(f / "PLUS.CAL", fs::perms::none); }, cannot_read},
    {"refused by the interpreter", [](const Folder& f) { f.write("PLUS.CAL", "return (1 +\n"); },
     "tovalin4: macro file PLUS.CAL has a REXX error (64); its key will not run it"},
};
// clang-format on

class Files : public testing::TestWithParam<Unusable> {};

TEST_P(Files, AnUnusableMacroIsNamedAndOnlyItsKeyFails) {
  const Unusable& u = GetParam();
  Folder folder;
  u.make(folder);
  const Driven run = drive(folder, "2 + 3 = 4 - 1 = 6 x 7 =", {}, true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, "0 2 2 3 Error 4 4 1 3 6 6 7 42");
  if (u.message != nullptr) {
    EXPECT_EQ(lines_with(run.errors, u.message), 1) << testing::PrintToString(run.errors);
  }
  EXPECT_EQ(lines_with(run.errors, "tovalin4: macro file"), u.message != nullptr ? 1 : 0)
      << testing::PrintToString(run.errors);
}

INSTANTIATE_TEST_SUITE_P(Faults, Files, testing::ValuesIn(unusable));

std::string shipped(const char* name) {
  return test_support::file_text(std::string(TOVALIN_SOURCE_DIR "/macros/") + name);
}

constexpr std::size_t ten_mib = 10u << 20;

TEST(Files, TenMebibytesOfCommentLoadAndRun) {
  Folder folder;
  std::string text = shipped("PLUS.CAL") + "/*\n";
  const std::string line(79, 'x');
  while (text.size() < ten_mib) text += line + '\n';
  folder.write("PLUS.CAL", text + "*/\n");
  const Driven run = drive(folder, "2 + 3 =");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, "0 2 2 3 5");
  EXPECT_TRUE(run.errors.empty()) << testing::PrintToString(run.errors);
}

TEST(Files, ATenMebibyteClauseIsRefusedWithAReason) {
  Folder folder;
  folder.write("PLUS.CAL", "parse arg a, b\nreturn a + b\nx = '" + std::string(ten_mib, 'y') + "'\n");
  const Driven run = drive(folder, "2 + 3 = 4 - 1 =");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, "0 2 2 3 Error 4 4 1 3");
  EXPECT_EQ(lines_with(run.errors, "tovalin4: macro file PLUS.CAL has a REXX error (12)"), 1)
      << testing::PrintToString(run.errors);
}

// P1 changes PLUS.CAL under the running program. The image read at start-up
// is what "+" runs, until an edit of "+" reads the file again.
struct Replacement {
  const char* name;
  const char* command;     // run by P1 in the folder
  const char* after_edit;  // what 2 + 3 = shows once "+" has been edited
  const char* at_edit;     // the right click: the check after the edit sounds the alarm for a missing file
};

void PrintTo(const Replacement& r, std::ostream* out) { *out << r.name; }

const Replacement replacements[] = {
    {"renamed over", "printf 'return 99\\n' > NEW.CAL && mv NEW.CAL PLUS.CAL", "99", "5"},
    {"written in place", "printf 'return 98\\n' > PLUS.CAL", "98", "5"},
    {"removed", "rm PLUS.CAL", "Error", "5!"},
    {"emptied", ": > PLUS.CAL", "Error", "5"},
};

class Replaced : public testing::TestWithParam<Replacement> {};

TEST_P(Replaced, TheImageInMemoryRunsUntilTheNextEdit) {
  const Replacement& r = GetParam();
  Folder folder;
  folder.write("PROGRAM1.CAL", std::string("address system \"") + r.command + "\"\nreturn 7\n");
  const std::string editor = folder.script("editor.sh", "exit 0");
  const Driven run = drive(folder, "P1 2 + 3 = right:+ 2 + 3 =", {"TOVALIN_EDITOR=" + editor});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, std::string("0 7 2 2 3 5 ") + r.at_edit + " 2 2 3 " + r.after_edit);
}

INSTANTIATE_TEST_SUITE_P(Faults, Replaced, testing::ValuesIn(replacements));

}  // namespace
}  // namespace faults
