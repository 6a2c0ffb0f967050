// A console that is gone: the runner's notices stop being retried, reads are
// answered at once with an empty line, and closing the program while a macro
// waits for a line (a PULL or a trace pause) does not wait for it.
#include <gtest/gtest.h>

#include "console/state.h"
#include "platform/dos/dos.h"
#include "platform/pm/headless.h"
#include "platform/rexxio/rexxio.h"
#include "tests/console/support.h"

namespace console_test {
namespace {

using namespace os2;

TEST(Closing, RunsGoOnOnceTheUserHasClosedTheConsole) {
  Folder folder;
  Tovalin6 calc;
  const HWND console = calc.console_frame();
  WinPostMsg(console, WM_CLOSE, nullptr, nullptr);
  calc.settle();
  EXPECT_FALSE(WinIsWindow(0, console));
  // No notice can be posted any more; the runs end all the same.
  EXPECT_EQ(calc.press("7 P1"), "7 7");
  EXPECT_FALSE(WinPostMsg(console, UM_CONSOLE_RUN_END, nullptr, nullptr));
}

// The user closed the console: H (with nothing to halt) opens it again, and
// so does a PULL, which then reads its line there.
TEST(Closing, TheConsoleComesBackFromTheKeypadAndForAPull) {
  Folder folder;
  Tovalin6 calc;
  for (const char* how : {"H", "P2"}) {
    WinPostMsg(calc.console_frame(), WM_CLOSE, nullptr, nullptr);
    calc.settle();
    ASSERT_FALSE(WinIsWindow(0, calc.console_frame())) << how;
    calc.press(how);
    EXPECT_TRUE(WinIsWindow(0, calc.console_frame())) << how;
    if (std::string_view(how) == "P2") {
      ASSERT_TRUE(calc.waiting_for_input());
      calc.answer("42");
      calc.settle();
      EXPECT_EQ(calc.display(), "42");
    }
  }
  calc.new_console_lines();
  EXPECT_EQ(calc.press("7 P1"), "7 7");
  EXPECT_FALSE(calc.new_console_lines().empty());  // the new console takes the run's lines
}

TEST(Closing, ClosingTheConsoleAnswersAWaitingRead) {
  Folder folder;
  Tovalin6 calc;
  calc.press("P2");
  ASSERT_TRUE(calc.waiting_for_input());
  WinPostMsg(calc.console_frame(), WM_CLOSE, nullptr, nullptr);
  calc.settle();
  EXPECT_TRUE(dos::threads_quiet());
  EXPECT_EQ(calc.display(), "");
}

TEST(Closing, TheProgramClosesWhileAMacroWaitsForALine) {
  Folder folder;
  Tovalin6 calc;
  calc.press("P2");
  ASSERT_TRUE(calc.waiting_for_input());
  calc.close();
  wait_until_quiet();  // the run ended: its read was answered when the console went
  EXPECT_FALSE(WinIsWindow(0, console::console_state.console_window.load()));
}

TEST(Closing, TheProgramClosesWhileATracedMacroPauses) {
  Folder folder;
  Tovalin6 calc;
  calc.press("#276 P1");
  ASSERT_TRUE(calc.waiting_for_input());
  calc.close();
  wait_until_quiet();
}

TEST(Closing, DestroyingTheConsoleTwiceIsRefusedTheSecondTime) {
  Folder folder;
  Tovalin6 calc;
  const ULONG handle = console::console_state.console_handle;
  EXPECT_NE(handle, 0u);
  EXPECT_TRUE(REXXDESTROYIOWINDOW(handle));
  EXPECT_FALSE(REXXDESTROYIOWINDOW(handle));
  EXPECT_EQ(calc.press("3 P1"), "3 3");
}

}  // namespace
}  // namespace console_test
