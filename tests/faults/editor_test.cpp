// Editors that are missing, fail, crash or are killed: the right click
// sounds the alarm, one line on standard error says what happened, the file
// is read again as the editor left it, and the keypad is free again.
#include <gtest/gtest.h>

#include <string>

#include "tests/faults/support.h"

namespace faults {
namespace {

struct Editor {
  const char* name;
  const char* script;   // the editor's body; nullptr: no editor at that path
  const char* message;  // a part of its line on standard error
  const char* sum;      // what 2 + 3 = shows after the edit
};

void PrintTo(const Editor& e, std::ostream* out) { *out << e.name; }

// clang-format off
const Editor editors[] = {
    {"missing", nullptr, "cannot start the editor (TOVALIN_EDITOR)", "5"},
    {"failing", "exit 3", "ended with status 3", "5"},
    {"crashing", "kill -SEGV $$", "was killed by signal 11", "5"},
    {"killed", "kill -KILL $$", "was killed by signal 9", "5"},
    // Killed half-way through writing: the broken macro is named at its reload.
    {"killed while writing", "printf 'return (1 +\\n' > \"$1\"; kill -KILL $$",
     "was killed by signal 9", "Error"},
};
// clang-format on

class Editors : public testing::TestWithParam<Editor> {};

TEST_P(Editors, AFailedEditIsReportedAndTheKeypadGoesOn) {
  const Editor& e = GetParam();
  Folder folder;
  const std::string path =
      e.script != nullptr ? folder.script("editor.sh", e.script) : (folder / "no-editor").string();
  const Driven run = drive(folder, "right:+ 2 + 3 = 4 - 1 =", {"TOVALIN_EDITOR=" + path});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, std::string("0 0! 2 2 3 ") + e.sum + " 4 4 1 3");
  EXPECT_EQ(lines_with(run.errors, e.message), 1) << testing::PrintToString(run.errors);
  if (e.script != nullptr) {
    EXPECT_GE(lines_with(run.errors, "PLUS.CAL"), 1) << testing::PrintToString(run.errors);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, Editors, testing::ValuesIn(editors));

}  // namespace
}  // namespace faults
