// The keypad's busy pointer: shown while an edit is open, and once a run has
// lasted its delay; gone when the edit or the run ends. The runs and the
// editor are real; the pointer is read back from the window core.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/pm/headless.h"
#include "platform/pm/keypad.h"
#include "tests/macro/support.h"

namespace macro_test {
namespace {

using namespace os2;

bool busy() { return pm::busy_pointer(shell::frame_window()); }

// Handles messages, the pointer's own timer among them, as the message loop
// does, until the window core shows the busy pointer.
void wait_for_busy() {
  QMSG m{};
  while (!busy() && WinGetMsg(0, &m, 0, 0, 0)) WinDispatchMsg(0, &m);
}

TEST(BusyPointer, ShowsOnceARunHasLastedAndGoesWhenItEnds) {
  Folder folder(standard_macros());
  folder.write("PLUS.CAL", "do until stream('go', 'c', 'query exists') <> ''\nend\nreturn 7\n");
  Keypad keypad;
  pm::ManualClock clock;
  EXPECT_FALSE(busy());
  keypad.press("4 + 1");
  keypad.click("=");
  keypad.dispatch_queued();
  EXPECT_FALSE(busy()) << "a run that has just begun";
  clock.advance(std::chrono::milliseconds(200));
  wait_for_busy();
  EXPECT_TRUE(busy());
  folder.write("go", "");
  keypad.settle();
  EXPECT_EQ(keypad.display(), "7");
  EXPECT_FALSE(busy());
}

TEST(BusyPointer, ShowsAtOnceWhileAnEditIsOpen) {
  Folder folder(standard_macros());
  folder.write("editor.sh", "#!/bin/sh\nwhile [ ! -e release ]; do sleep 0.01; done\n");
  std::filesystem::permissions(folder.path() / "editor.sh", std::filesystem::perms::owner_all);
  setenv("TOVALIN_EDITOR", (folder.path() / "editor.sh").c_str(), 1);
  Keypad keypad;
  keypad.click("+", 2);
  keypad.dispatch_queued();
  EXPECT_TRUE(busy());
  folder.write("release", "");
  keypad.settle();
  EXPECT_FALSE(busy());
  EXPECT_EQ(keypad.press("2 + 3 ="), "2 2 3 5");
  EXPECT_FALSE(busy());
  unsetenv("TOVALIN_EDITOR");
}

}  // namespace
}  // namespace macro_test
