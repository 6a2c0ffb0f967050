// The core with the program's own threads: a post made inside a critical
// section waits for its thread to end, and run_until_idle waits for workers
// that are still busy.
#include <atomic>

#include "platform/dos/dos.h"
#include "tests/pm/support.h"

namespace pmtest {
namespace {

using Threads = Core;

// The thread procedures take only a number, so the tests share the window and the semaphore with
// them through these variables, set before the thread is created.
HWND target = 0;
HEV go = 0;
std::atomic<BOOL> post_result{FALSE};

void post_inside_critical_section(ULONG) {
  DosEnterCritSec();
  post_result = WinPostMsg(target, WM_USER + 1, nullptr, nullptr);
  DosWaitEventSem(go, SEM_INDEFINITE_WAIT);
  // The thread ends while still inside its critical section; there is no DosExitCritSec, so only
  // its end can let the post through.
  DosExit(EXIT_THREAD, 0);
}

TEST_F(Threads, APostInsideACriticalSectionArrivesOnlyOnceTheThreadHasEnded) {
  target = make_frame();
  ASSERT_EQ(DosCreateEventSem(nullptr, &go, 0, FALSE), NO_ERROR);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, post_inside_critical_section, 0, CREATE_READY, 8192), NO_ERROR);
  while (!dos::threads_quiet()) dos::wait_for_thread_change(50);  // it waits for `go`
  // The worker is now blocked on the semaphore, past its post. The post reported success, yet the
  // peek below finds nothing.
  EXPECT_TRUE(post_result);
  QMSG m{};
  EXPECT_FALSE(WinPeekMsg(hab, &m, 0, 0, 0, PM_NOREMOVE)) << "queued while its thread lives";
  clear_recorded();
  DosPostEventSem(go);
  EXPECT_TRUE(pm::run_until_idle(hab));
  EXPECT_TRUE(sequence_is({{"frame", WM_USER + 1, posted}, {"client", WM_USER + 1, sent}}));
  DosCloseEventSem(go);
}

std::atomic<int> steps{0};

void post_a_few(ULONG) {
  for (int i = 0; i < 5; ++i) {
    // Gives up the processor between posts, so the queue may run empty while the thread still has
    // messages to come.
    DosSleep(0);
    WinPostMsg(target, WM_USER + 2, nullptr, nullptr);
    ++steps;
  }
}

TEST_F(Threads, RunUntilIdleWaitsForBusyThreads) {
  target = make_frame();
  clear_recorded();
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, post_a_few, 0, CREATE_READY, 8192), NO_ERROR);
  EXPECT_TRUE(pm::run_until_idle(hab));
  EXPECT_EQ(steps, 5);
  // Five posts, each recorded at the frame and again at the client.
  EXPECT_EQ(recorded().size(), 10u) << describe(recorded());
}

void post_when_told(ULONG) {
  DosWaitEventSem(go, SEM_INDEFINITE_WAIT);
  WinPostMsg(target, WM_USER + 9, nullptr, nullptr);
}

TEST_F(Threads, ASuspendedThreadPostsNothing) {
  target = make_frame();
  ASSERT_EQ(DosCreateEventSem(nullptr, &go, 0, FALSE), NO_ERROR);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, post_when_told, 0, CREATE_READY, 8192), NO_ERROR);
  while (!dos::threads_quiet()) dos::wait_for_thread_change(50);
  // The thread is already waiting for the semaphore when it is suspended. Posting the semaphore
  // ends the wait, but the thread cannot run on to its WinPostMsg, and run_until_idle must return
  // without waiting for it.
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  clear_recorded();
  DosPostEventSem(go);
  EXPECT_TRUE(pm::run_until_idle(hab));
  EXPECT_TRUE(sequence_is({}));
}

}  // namespace
}  // namespace pmtest
