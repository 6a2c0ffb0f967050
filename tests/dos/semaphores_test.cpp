/*
 * Checks event semaphores from one thread and between two: the post count, waits that time out or
 * end, and the error codes for bad handles and arguments. The fixture gives each of its tests an
 * unposted semaphore and requires that closing it succeeds, so no thread may still be waiting on
 * it when a test ends. The last test makes its own semaphore, because it needs one created posted
 * and then closed.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/dos/dos.h"
#include "tests/dos/support.h"

using namespace os2;

namespace {

class EventSemaphore : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, FALSE), NO_ERROR); }
  void TearDown() override { EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR); }
  HEV hev = 0;
};

TEST_F(EventSemaphore, PostWaitResetCountThePosts) {
  ULONG count = 99;
  EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  EXPECT_EQ(DosResetEventSem(hev, &count), ERROR_ALREADY_RESET);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
  // The second post reports an error but is still counted, so the reset below gives 2.
  EXPECT_EQ(DosPostEventSem(hev), ERROR_ALREADY_POSTED);
  EXPECT_EQ(DosWaitEventSem(hev, SEM_INDEFINITE_WAIT), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(hev, 10), NO_ERROR);  // waiting does not reset
  EXPECT_EQ(DosResetEventSem(hev, &count), NO_ERROR);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(DosWaitEventSem(hev, 20), ERROR_TIMEOUT);
}

// The thread is seen blocked in its wait (quiet) before the post comes.
TEST_F(EventSemaphore, AWaitEndsWhenAnotherThreadPosts) {
  TID tid = 0;
  // Static, because a lambda that becomes a plain thread function can't capture. Both are
  // therefore set anew before the thread starts.
  static HEV target;
  static std::atomic<bool> woke;
  target = hev;
  woke = false;
  ASSERT_EQ(DosCreateThread(
                &tid, [](ULONG) { woke = DosWaitEventSem(target, SEM_INDEFINITE_WAIT) == NO_ERROR; }, 0,
                CREATE_READY, 0),
            NO_ERROR);
  ASSERT_TRUE(dos_test::wait_until_quiet());
  EXPECT_FALSE(woke);
  EXPECT_EQ(DosPostEventSem(hev), NO_ERROR);
  EXPECT_TRUE(dos_test::eventually([] { return woke.load(); }));
  // Lets the thread finish before TearDown closes the semaphore.
  EXPECT_TRUE(dos_test::wait_until_quiet());
}

TEST(EventSemaphores, CreatedPostedAndUnknownHandles) {
  HEV hev = 0;
  ASSERT_EQ(DosCreateEventSem(nullptr, &hev, 0, TRUE), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(hev), NO_ERROR);
  // hev still holds the closed handle's value, since closing takes it by value.
  EXPECT_EQ(DosPostEventSem(hev), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosWaitEventSem(hev, 0), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosCloseEventSem(hev), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosCreateEventSem("\\SEM32\\NAMED", &hev, 0, FALSE), ERROR_INVALID_NAME);
  EXPECT_EQ(DosCreateEventSem(nullptr, nullptr, 0, FALSE), ERROR_INVALID_PARAMETER);
}

}  // namespace
