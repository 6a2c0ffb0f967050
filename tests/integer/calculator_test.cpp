// The calculator window of tovalin and tovalin2, built from its own keypad
// by the main routine on the headless backend and driven by mouse clicks
// through the window core.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "integer/programs.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"
#include "tests/integer/folder.h"
#include "tests/support/program.h"

namespace {

using namespace os2;

class Calculator : public testing::Test {
 protected:
  void start(const shell::Program& program) {
    running_.emplace(program);
    ASSERT_TRUE(running_->started());
    client = running_->client();
    display = running_->control("display");
  }

  // Clicks the space-separated keys; the display after each, "!" marking an
  // alarm, as the engine tests write it.
  std::string click(std::string_view keys) { return running_->press(keys); }

  MRESULT send(ULONG msg, MPARAM mp1 = nullptr) { return WinSendMsg(client, msg, mp1, nullptr); }
  bool settle() { return running_->settle(); }

  std::optional<test_support::RunningProgram> running_;
  HWND client = NULLHANDLE;
  HWND display = NULLHANDLE;
};

TEST_F(Calculator, ClicksComputeOnTheDisplay) {
  start(integer::tovalin_program);
  EXPECT_EQ(pm::text(display), "0");
  EXPECT_EQ(click("1 2 + 3 Enter x 2 Enter"), "1 12 12 3 15 15 2 30");
  EXPECT_EQ(click("C 7 - 9 Enter"), "0 7 7 9 -2");
}

TEST_F(Calculator, DivisionByZeroSoundsTheAlarmAndKeepsTheNumber) {
  start(integer::tovalin_program);
  EXPECT_EQ(click("8 / 0 Enter + 2 Enter"), "8 8 0 8! 8 2 10");
}

TEST_F(Calculator, AResultBeyond32BitsSoundsTheAlarmAndKeepsTheNumber) {
  start(integer::tovalin_program);
  EXPECT_EQ(click("6 5 5 3 6 x 3 2 7 6 8 Enter + 1 Enter"),
            "6 65 655 6553 65536 65536 3 32 327 3276 32768 65536! 65536 1 65537");
}

// The display field is only ever written: what the user typed into it is
// replaced by the next key and never computed with.
TEST_F(Calculator, TextTypedIntoTheDisplayIsNeverRead) {
  start(integer::tovalin_program);
  EXPECT_EQ(click("5"), "5");
  ASSERT_TRUE(pm::type_text(display, "99"));
  EXPECT_EQ(click("+ 1 Enter"), "5 1 6");
}

TEST_F(Calculator, AnswersOnlyItsOwnKeys) {
  start(integer::tovalin_program);
  click("4 2");
  for (USHORT id : {USHORT{267}, USHORT{274}, USHORT{275}, USHORT{999}}) {
    EXPECT_EQ(send(WM_COMMAND, MPFROMSHORT(id)), nullptr);
    EXPECT_EQ(pm::text(display), "42") << "id " << id;
  }
  EXPECT_EQ(click("+ 1 Enter"), "42 1 43");
}

TEST_F(Calculator, ErasesNoBackgroundAndClosesByQuitting) {
  start(integer::tovalin_program);
  EXPECT_EQ(LONGFROMMR(send(WM_ERASEBACKGROUND)), TRUE);
  EXPECT_EQ(send(WM_CLOSE), nullptr);
  EXPECT_FALSE(settle()) << "WM_QUIT is next";
}

TEST_F(Calculator, Tovalin2RunsItsProgramKeys) {
  integer_test::Folder folder;
  folder.write("PROGRAM1.TVL", "parse arg a, b\nreturn a * 10 + b\n");
  start(integer::tovalin2_program);
  EXPECT_EQ(click("5 P1 3 Enter"), "5 5 3 53");
  EXPECT_EQ(click("P2 1 Enter"), "53 1 53!");  // no PROGRAM2.TVL here
}

}  // namespace
