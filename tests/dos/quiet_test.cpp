// threads_quiet() across waits, posts and ends; the critical section's
// deferred actions; suspension.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/dos/support.h"

using namespace os2;

namespace {

HEV g_wake = 0;
std::atomic<bool> g_release{false};
std::atomic<bool> g_woke{false};

// Goes through both states the test looks at: parked in the wait it counts as quiet, spinning in
// the loop it counts as busy.
void wait_then_spin(ULONG) {
  DosWaitEventSem(g_wake, SEM_INDEFINITE_WAIT);
  g_woke = true;
  while (!g_release) {
  }  // busy in the program's own code
}

TEST(ThreadsQuiet, AWokenThreadIsBusyFromThePostUntilItEnds) {
  g_release = false;
  g_woke = false;
  ASSERT_EQ(DosCreateEventSem(nullptr, &g_wake, 0, FALSE), NO_ERROR);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, wait_then_spin, 0, CREATE_READY, 8192), NO_ERROR);
  ASSERT_TRUE(dos_test::wait_until_quiet());  // waiting on a semaphore not posted
  // Closing is refused while a thread waits, and the handle stays usable for the post below.
  EXPECT_EQ(DosCloseEventSem(g_wake), ERROR_SEM_BUSY);
  DosPostEventSem(g_wake);
  // The post itself has to mark the waiter busy. If that were left to the waiter's waking, there
  // would be a gap in which everything looked quiet with work still to come.
  EXPECT_FALSE(dos::threads_quiet());  // at once, before it has even woken
  ASSERT_TRUE(dos_test::eventually([] { return g_woke.load(); }));
  EXPECT_FALSE(dos::threads_quiet());
  g_release = true;
  EXPECT_TRUE(dos_test::wait_until_quiet());
  EXPECT_EQ(DosCloseEventSem(g_wake), NO_ERROR);
}

void wait_on_posted(ULONG) {
  DosWaitEventSem(g_wake, SEM_INDEFINITE_WAIT);  // posted: returns at once
  g_woke = true;
  while (!g_release) {
  }
}

// Looked at all the way from the start to past the wait, it is never quiet.
TEST(ThreadsQuiet, AWaitOnAPostedSemaphoreIsNotQuiet) {
  ASSERT_EQ(DosCreateEventSem(nullptr, &g_wake, 0, TRUE), NO_ERROR);
  g_release = false;
  g_woke = false;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, wait_on_posted, 0, CREATE_READY, 0), NO_ERROR);
  bool ever_quiet = false;
  while (!g_woke) ever_quiet = ever_quiet || dos::threads_quiet();
  EXPECT_FALSE(ever_quiet);
  EXPECT_FALSE(dos::threads_quiet());
  g_release = true;
  EXPECT_TRUE(dos_test::wait_until_quiet());
  DosCloseEventSem(g_wake);
}

// The edit thread's ending: enter the critical section, hand over a post, end.
struct Deferred {
  // Set by the destructor of a thread-local object, which stands for the end of the thread.
  std::atomic<bool> thread_gone{false};
  std::atomic<bool> ran{false};
  std::atomic<bool> ran_after_end{false};
  std::atomic<bool> ran_elsewhere{false};
  std::atomic<bool> in_section{false};
  std::atomic<bool> go{false};
  std::thread::id thread;
} g_deferred;

struct MarkGone {
  ~MarkGone() { g_deferred.thread_gone = true; }
};

void post_and_end(ULONG) {
  thread_local MarkGone mark;  // destroyed as the thread ends
  (void)mark;
  g_deferred.thread = std::this_thread::get_id();
  // The section is entered and not left: the thread ends inside it, so its end, not
  // DosExitCritSec, releases what was handed over.
  DosEnterCritSec();
  g_deferred.in_section = dos::in_critical_section();
  dos::run_after_thread_ends([] {
    g_deferred.ran_after_end = g_deferred.thread_gone.load();
    g_deferred.ran_elsewhere = std::this_thread::get_id() != g_deferred.thread;
    // Set after the other results, so that once the test sees it they can be read. The loop below
    // then keeps the action unfinished while the test checks for busy.
    g_deferred.ran = true;
    while (!g_deferred.go) {
    }
  });
  DosExit(EXIT_THREAD, 0);
}

TEST(CriticalSection, WhatTheThreadHandsOverRunsOnlyAfterItEnded) {
  EXPECT_FALSE(dos::in_critical_section());
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, post_and_end, 0, CREATE_READY, 8192), NO_ERROR);
  ASSERT_TRUE(dos_test::eventually([] { return g_deferred.ran.load(); }));
  EXPECT_TRUE(g_deferred.in_section);
  EXPECT_TRUE(g_deferred.ran_after_end);
  EXPECT_TRUE(g_deferred.ran_elsewhere);
  EXPECT_FALSE(dos::threads_quiet());  // busy until what it handed over is done
  g_deferred.go = true;
  EXPECT_TRUE(dos_test::wait_until_quiet());
}

std::atomic<int> g_order{0};
std::atomic<int> g_ran_at{-1};

// g_order serves as a clock. The action copies it: 0 would mean it ran at once, 2 that it ran
// after the section was left, and the expected 1 that it ran within DosExitCritSec.
void leave_section(ULONG) {
  DosEnterCritSec();
  dos::run_after_thread_ends([] { g_ran_at = g_order.load(); });
  g_order = 1;
  DosExitCritSec();  // what waited runs here, on this thread
  g_order = 2;
  // One enter allows one exit, so the second is refused.
  EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
}

TEST(CriticalSection, LeavingItRunsWhatWaited) {
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, leave_section, 0, CREATE_READY, 0), NO_ERROR);
  ASSERT_TRUE(dos_test::wait_until_quiet());
  EXPECT_EQ(g_ran_at, 1);
  int now = 0;
  // The lambda writes to a local by reference, and the value is checked right after the call, so
  // it must have run before the call returned.
  dos::run_after_thread_ends([&] { now = 7; });  // outside a section: at once
  EXPECT_EQ(now, 7);
}

std::atomic<int> g_ticks{0};

void tick_forever(ULONG) {
  for (;;) {
    ++g_ticks;
    DosSleep(1);
  }
}

TEST(Suspension, ASuspendedThreadIsParkedAndQuiet) {
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, tick_forever, 0, CREATE_READY, 0), NO_ERROR);
  ASSERT_TRUE(dos_test::eventually([] { return g_ticks > 3; }));
  EXPECT_FALSE(dos::threads_quiet());
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  EXPECT_TRUE(dos_test::wait_until_quiet());
  const int ticks = g_ticks;
  // It ticked every millisecond; fifty without a tick show it stands still.
  EXPECT_TRUE(dos_test::never_within(std::chrono::milliseconds(50), [&] { return g_ticks != ticks; }));
  EXPECT_EQ(DosSuspendThread(tid), NO_ERROR);  // again: still stopped
}

}  // namespace
