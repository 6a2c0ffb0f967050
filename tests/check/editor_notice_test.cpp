// An editor that cannot start is said at once: the display's tooltip and the
// alarm, while the desktop's editor (here a stand-in xdg-open found first on
// PATH) edits the file; the edit counts once the file is saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "macro/programs.h"
#include "macro/state.h"
#include "platform/pm/keypad.h"
#include "tests/support/program.h"
#include "tests/support/work_folder.h"

namespace {

using test_support::RunningProgram;
using test_support::WorkFolder;

TEST(EditorNotice, AMissingEditorIsSaidAtOnceAndTheDesktopEditorTakesOver) {
  WorkFolder folder("editor-notice");
  folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
  WorkFolder tools("editor-notice-bin", WorkFolder::Place::aside);
  tools.write_program("xdg-open", "#!/bin/sh\nprintf 'return 99\\n' >\"$1\"\n");
  RunningProgram::Options options;
  options.settings = {"TOVALIN_EDITOR=/nonexistent/editor", "PATH=" + tools.path().string()};
  RunningProgram calc(macro::tovalin4_program, options);
  const int alarms = calc.alarms();
  calc.press("+", 2);
  EXPECT_GT(calc.alarms(), alarms);
  const std::string tip = pm::tooltip(calc.control("display"));
  EXPECT_NE(tip.find("cannot start the editor (TOVALIN_EDITOR): /nonexistent/editor"), std::string::npos) << tip;
  EXPECT_NE(tip.find("opening PLUS.CAL with xdg-open"), std::string::npos) << tip;
  EXPECT_EQ(calc.press("2 + 3 ="), "2 2 3 99");
}

}  // namespace
