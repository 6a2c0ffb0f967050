/*
 * Starts threads through DosCreateThread and checks their stack size, their ending, their ids and
 * the refusal of bad arguments. Thread functions leave their results in atomics, and the tests
 * read them after wait_until_quiet() has seen the threads finish.
 */
#include <atomic>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/dos/support.h"

using namespace os2;

namespace {

std::atomic<int> g_depth_reached{0};

// Each level keeps a volatile 1 KiB array and reads it again after the inner call, so the frames
// cannot be folded into a loop. The returned sum does not matter.
int recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == 0) return frame[0];
  return recurse(depth - 1) + frame[0];
}

void deep_thread(ULONG depth) {
  recurse(static_cast<int>(depth));
  // Reached only if the whole recursion came back.
  g_depth_reached = static_cast<int>(depth);
}

TEST(Threads, StackHoldsFarMoreThanTheEightKilobytesAskedFor) {
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, deep_thread, 300, CREATE_READY, 8192), NO_ERROR);
  ASSERT_TRUE(dos_test::wait_until_quiet());
  EXPECT_EQ(g_depth_reached, 300);  // about 300 KiB of frames
}

struct Flag {
  std::atomic<bool>* set;
  ~Flag() { *set = true; }
};
std::atomic<bool> g_destroyed{false};
std::atomic<bool> g_after_exit{false};

void exiting_thread(ULONG) {
  // Its destructor runs only if DosExit unwinds the stack rather than just stopping the thread.
  Flag flag{&g_destroyed};
  DosExit(EXIT_THREAD, 0);
  g_after_exit = true;
}

TEST(Threads, DosExitEndsTheThreadAndDestroysWhatIsOnItsStack) {
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, exiting_thread, 0, CREATE_READY, 8192), NO_ERROR);
  ASSERT_TRUE(dos_test::wait_until_quiet());
  EXPECT_TRUE(g_destroyed);
  EXPECT_FALSE(g_after_exit);
}

std::atomic<TID> g_seen_tids[16];

// Each thread gets its own slot number, 0 to 15, so no two write to the same element.
void record_own_tid(ULONG slot) {
  TIB* tib = nullptr;
  PIB* pib = nullptr;
  DosGetInfoBlocks(&tib, &pib);
  g_seen_tids[slot] = tib->tib_ordinal;
}

TEST(Threads, IdsAreUniqueAndEachThreadSeesItsOwn) {
  std::set<TID> ids;
  TID tids[16];
  for (ULONG i = 0; i < 16; ++i) {
    ASSERT_EQ(DosCreateThread(&tids[i], record_own_tid, i, CREATE_READY, 8192), NO_ERROR);
    ids.insert(tids[i]);
  }
  // The slots are complete only when all threads have ended, so this wait must come before the
  // comparison.
  ASSERT_TRUE(dos_test::wait_until_quiet());
  EXPECT_EQ(ids.size(), 16u);
  for (ULONG i = 0; i < 16; ++i) EXPECT_EQ(g_seen_tids[i], tids[i]);
}

TEST(Threads, InfoBlocksGiveTheProcessId) {
  TIB* tib = nullptr;
  PIB* pib = nullptr;
  ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
  EXPECT_EQ(pib->pib_ulpid, static_cast<PID>(getpid()));
  EXPECT_EQ(tib->tib_ordinal, 1u);  // this thread was not made by DosCreateThread
}

TEST(Threads, BadCallsAreRefused) {
  TID tid = 0;
  EXPECT_EQ(DosCreateThread(nullptr, record_own_tid, 0, CREATE_READY, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, CREATE_READY, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosSuspendThread(123456), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosSleep(0), NO_ERROR);
}

}  // namespace
