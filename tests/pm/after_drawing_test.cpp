// Work after the drawing: a job asked for while a message is served waits
// until the loop has served every message queued, runs once however often it
// was asked for, and runs at once where no loop of this thread would run it.
#include <thread>

#include "platform/pm/keypad.h"
#include "tests/pm/support.h"

namespace pmtest {
namespace {

using AfterDrawing = Core;

constexpr ULONG first = WM_USER + 1, second = WM_USER + 2, from_job = WM_USER + 3;

HWND client_window = 0;
int job_runs = 0;

void job() {
  ++job_runs;
  note("job", 0);
  WinPostMsg(client_window, from_job, nullptr, nullptr);
}

MRESULT asking_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == first) {
    pm::after_drawing(job);
    pm::after_drawing(job);
    WinPostMsg(hwnd, second, nullptr, nullptr);
  }
  return msg >= first && msg <= from_job ? nullptr : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(AfterDrawing, WaitsForTheQueuedMessagesAndRunsOnce) {
  HWND frame = make_frame();
  client_window = WinWindowFromID(frame, FID_CLIENT);
  WinSubclassWindow(client_window, asking_client);
  record(client_window, "client");
  job_runs = 0;
  clear_recorded();
  WinPostMsg(client_window, first, nullptr, nullptr);
  QMSG m{};
  // The message loop a program runs: the job's post wakes it.
  for (ULONG wanted : {first, second, from_job}) {
    ASSERT_TRUE(WinGetMsg(hab, &m, 0, 0, 0));
    EXPECT_EQ(m.msg, wanted) << message_name(m.msg);
    WinDispatchMsg(hab, &m);
  }
  EXPECT_EQ(job_runs, 1);
  EXPECT_TRUE(sequence_is({{"client", first, posted}, {"client", second, posted}, {"job", 0, posted},
                           {"client", from_job, posted}}));
}

TEST_F(AfterDrawing, TheDriversIdleRunsItToo) {
  HWND frame = make_frame();
  client_window = WinWindowFromID(frame, FID_CLIENT);
  WinSubclassWindow(client_window, asking_client);
  job_runs = 0;
  WinPostMsg(client_window, first, nullptr, nullptr);
  EXPECT_TRUE(pm::run_until_idle(hab));
  EXPECT_EQ(job_runs, 1);
}

TEST_F(AfterDrawing, AnotherThreadRunsItAtOnce) {
  client_window = 0;
  job_runs = 0;
  std::thread([] { pm::after_drawing(job); }).join();
  EXPECT_EQ(job_runs, 1);
}

}  // namespace
}  // namespace pmtest
