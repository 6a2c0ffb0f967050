// The window core's parts under the keyboard: which WM_CHAR an accelerator
// entry matches, and timers that fire once however late they are.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/pm/backend.h"
#include "platform/pm/dialog_template.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"

namespace keyboard_test {
namespace {

using namespace os2;

// The commands 1 to 4 tell the entries apart, so a test sees which one matched and not just that
// one did.
constexpr ACCEL keys[] = {
    {AF_CHAR, 'a', 1},
    {AF_CHAR | AF_CONTROL, 'a', 2},
    {AF_VIRTUALKEY, VK_F1, 3},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F1, 4},
};
// The table's id is 7; the test also asks for 8 to see an unknown id refused.
constexpr AccelTableResource tables[] = {{7, keys}};
constexpr ResourceModule module{"coretest", {}, nullptr, tables, {}};

// A key message as its parts, and the command it should turn into. No entry uses command 0, so it
// can stand for no match.
struct Match {
  USHORT flags;
  USHORT character;
  USHORT virtual_key;
  USHORT command;  // 0: none
};

// clang-format off
constexpr Match matches[] = {
    {KC_CHAR, 'a', 0, 1},
    {KC_CHAR | KC_SHIFT, 'a', 0, 1},  // a character whatever Shift
    {KC_CHAR | KC_CTRL, 'a', 0, 2},
    {KC_CHAR | KC_ALT, 'a', 0, 0},
    {KC_CHAR, 'b', 0, 0},
    {KC_VIRTUALKEY, 0, VK_F1, 3},
    {KC_VIRTUALKEY | KC_SHIFT, 0, VK_F1, 4},  // a virtual key with exactly its modifiers
    {KC_VIRTUALKEY | KC_CTRL, 0, VK_F1, 0},
    {KC_CHAR | KC_KEYUP, 'a', 0, 0},          // a key let go
};
// clang-format on

class Core : public testing::Test {
 protected:
  // The backend and the resources are set before the first Win call; TearDown undoes the steps in
  // reverse, the queue before its anchor block.
  void SetUp() override {
    pm::use_backend(pm::make_headless_backend());
    set_resource_module(&module);
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
  }
  void TearDown() override {
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    set_resource_module(nullptr);
  }
  HAB hab_ = 0;
  HMQ hmq_ = 0;
};

TEST_F(Core, AnAcceleratorEntryMatchesItsKeyAndModifiers) {
  const HACCEL table = WinLoadAccelTable(hab_, 0, 7);
  ASSERT_NE(table, 0u);
  EXPECT_EQ(WinLoadAccelTable(hab_, 0, 8), 0u);
  for (const Match& m : matches) {
    // A match rewrites the message in place into a WM_COMMAND, so each row builds a new one. The
    // flags go in the low half of mp1; the character and the virtual key share mp2.
    QMSG msg{42, WM_CHAR, MPFROM2SHORT(m.flags, 1), MPFROM2SHORT(m.character, m.virtual_key), 0, {0, 0}};
    const bool translated = WinTranslateAccel(hab_, 42, table, &msg);
    EXPECT_EQ(translated, m.command != 0) << m.flags << " " << m.character << " " << m.virtual_key;
    if (!translated) continue;
    EXPECT_EQ(msg.msg, WM_COMMAND);
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), m.command);
    EXPECT_EQ(SHORT1FROMMP(msg.mp2), CMDSRC_ACCELERATOR);
  }
  EXPECT_TRUE(WinDestroyAccelTable(table));
}

MRESULT QUIET(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefWindowProc(hwnd, msg, mp1, mp2); }

// Takes the messages off the queue as it counts, so each call reports only what came since the
// last.
int timers_waiting(HAB hab) {
  int count = 0;
  QMSG msg{};
  while (WinPeekMsg(hab, &msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) ++count;
  return count;
}

// With a period of 100 ms, the look at 450 ms finds one message for the periods ended at 100, 200,
// 300 and 400. The next is due at 550, counted from 450, so 549 still finds none.
TEST_F(Core, ALateTimerFiresOnceAndAStoppedOneNoMore) {
  using std::chrono::milliseconds;
  // Time moves only through advance(), so the limits can be tested to the millisecond without
  // waiting.
  pm::ManualClock clock;
  ASSERT_TRUE(WinRegisterClass(hab_, "Quiet", QUIET, 0, 0));
  const HWND window =
      WinCreateWindow(HWND_DESKTOP, "Quiet", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(WinStartTimer(hab_, window, 5, 100), 0u);
  clock.advance(milliseconds(99));
  EXPECT_EQ(timers_waiting(hab_), 0);  // not due yet
  clock.advance(milliseconds(351));
  QMSG msg{};
  // No message filter here: the timer's message must be the first of any kind in the queue.
  ASSERT_TRUE(WinPeekMsg(hab_, &msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.msg, WM_TIMER);
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(SHORT1FROMMP(msg.mp1), 5);
  EXPECT_EQ(timers_waiting(hab_), 0);  // four periods missed, one message
  clock.advance(milliseconds(99));
  EXPECT_EQ(timers_waiting(hab_), 0);  // the next period counts from the one it gave
  clock.advance(milliseconds(1));
  EXPECT_EQ(timers_waiting(hab_), 1);
  EXPECT_TRUE(WinStopTimer(hab_, window, 5));
  // Two full periods, so a timer still running would show.
  clock.advance(milliseconds(200));
  EXPECT_EQ(timers_waiting(hab_), 0);
  WinStartTimer(hab_, window, 6, 1);
  WinDestroyWindow(window);  // its timers go with it
  clock.advance(milliseconds(5));
  EXPECT_EQ(timers_waiting(hab_), 0);
}

}  // namespace
}  // namespace keyboard_test
