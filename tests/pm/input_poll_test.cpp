// Input is served while posted messages keep coming: a window that posts
// itself a message for every one it handles (as a console under a macro
// that writes without end) never lets the queue go empty, yet the backend is
// asked for input between them, and the window manager's close it reports
// ends the loop.
#include <gtest/gtest.h>

#include <memory>

#include "tests/pm/support.h"

namespace pmtest {
namespace {

constexpr ULONG UM_FLOOD = WM_USER + 7;
constexpr int flood_limit = 1'000'000;  // the loop gave up on input long before

HWND closing_frame = 0;
int polls = 0;
int floods = 0;

// Reports a close on the fifth look, as a window manager's may come at any time.
struct ClosingBackend : pm::Backend {
  bool open(std::string_view, std::string&) override { return true; }
  pm::FontMetrics font_metrics() override { return {8, 16}; }
  void poll() override {
    if (++polls == 5) pm::input_close(closing_frame);
  }
  // Input comes only when the core looks for it.
  void wait() override { poll(); }
  void wake() override {}
};

MRESULT flooding(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_FLOOD) {
    if (++floods < flood_limit) WinPostMsg(hwnd, UM_FLOOD, nullptr, nullptr);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class InputPoll : public Core {
 protected:
  std::unique_ptr<pm::Backend> make_backend() override { return std::make_unique<ClosingBackend>(); }
};

TEST_F(InputPoll, ServesTheBackendsInputWhileTheQueueNeverEmpties) {
  polls = floods = 0;
  closing_frame = make_frame();
  const HWND client = WinWindowFromID(closing_frame, FID_CLIENT);
  WinSubclassWindow(client, flooding);
  ASSERT_TRUE(WinPostMsg(client, UM_FLOOD, nullptr, nullptr));
  QMSG msg{};
  while (WinGetMsg(hab, &msg, 0, 0, 0)) WinDispatchMsg(hab, &msg);
  EXPECT_EQ(polls, 5);
  EXPECT_LT(floods, flood_limit);
}

}  // namespace
}  // namespace pmtest
