#include "platform/dos/shared_processor.h"

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A thread that only waits, as the macro runner does between runs.
class Partner {
 public:
  Partner() : thread_([this] { run(); }) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return tid_ != 0; });
  }
  ~Partner() {
    {
      std::lock_guard lock(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  int tid() const { return tid_; }

 private:
  void run() {
    std::unique_lock lock(m_);
    tid_ = dos::kernel_thread_id();
    cv_.notify_all();
    cv_.wait(lock, [&] { return done_; });
  }
  std::mutex m_;
  std::condition_variable cv_;
  int tid_ = 0;
  bool done_ = false;
  std::thread thread_;
};

cpu_set_t allowed(int tid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(sched_getaffinity(tid, sizeof set, &set), 0);
  return set;
}

cpu_set_t only(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return set;
}

// Puts the calling thread back on what it was allowed when the test began.
class KeepOwnSet {
 public:
  KeepOwnSet() : saved_(allowed(0)) {}
  ~KeepOwnSet() { sched_setaffinity(0, sizeof saved_, &saved_); }
  const cpu_set_t& saved() const { return saved_; }

 private:
  cpu_set_t saved_;
};

TEST(SharedProcessor, BothThreadsRunOnTheCallersProcessorAndGetTheirOwnSetsBack) {
  const KeepOwnSet keep;
  Partner partner;
  const cpu_set_t partner_before = allowed(partner.tid());
  {
    const dos::SharedProcessor one(partner.tid());
    ASSERT_TRUE(one.shared());
    const cpu_set_t mine = allowed(0), theirs = allowed(partner.tid());
    EXPECT_EQ(CPU_COUNT(&mine), 1);
    EXPECT_TRUE(CPU_EQUAL(&mine, &theirs));
    EXPECT_TRUE(CPU_ISSET(sched_getcpu(), &mine));
    one.let_partner_run();
  }
  const cpu_set_t mine_after = allowed(0), partner_after = allowed(partner.tid());
  EXPECT_TRUE(CPU_EQUAL(&mine_after, &keep.saved()));
  EXPECT_TRUE(CPU_EQUAL(&partner_after, &partner_before));
}

// A set narrowed from outside (taskset) is what the thread gets back.
TEST(SharedProcessor, ANarrowedSetIsKeptAndAPartnerBarredFromTheProcessorIsLeftAlone) {
  const KeepOwnSet keep;
  if (CPU_COUNT(&keep.saved()) < 2) GTEST_SKIP() << "one processor only";
  int first = -1, second = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE && second < 0; ++cpu)
    if (CPU_ISSET(cpu, &keep.saved())) (first < 0 ? first : second) = cpu;
  Partner partner;
  const cpu_set_t here = only(first), there = only(second);
  ASSERT_EQ(sched_setaffinity(0, sizeof here, &here), 0);
  ASSERT_EQ(sched_setaffinity(partner.tid(), sizeof there, &there), 0);
  {
    const dos::SharedProcessor one(partner.tid());
    EXPECT_FALSE(one.shared());
    const cpu_set_t theirs = allowed(partner.tid());
    EXPECT_TRUE(CPU_EQUAL(&theirs, &there));
  }
  cpu_set_t both = here;
  CPU_SET(second, &both);
  ASSERT_EQ(sched_setaffinity(partner.tid(), sizeof both, &both), 0);
  {
    const dos::SharedProcessor one(partner.tid());
    EXPECT_TRUE(one.shared());
  }
  const cpu_set_t theirs = allowed(partner.tid());
  EXPECT_TRUE(CPU_EQUAL(&theirs, &both));
}

TEST(SharedProcessor, NoPartnerOrOneThatIsGoneChangesNothing) {
  const KeepOwnSet keep;
  int gone = 0;
  std::thread([&] { gone = dos::kernel_thread_id(); }).join();
  for (const int partner : {0, -1, gone}) {
    const dos::SharedProcessor one(partner);
    EXPECT_FALSE(one.shared()) << partner;
    one.let_partner_run();
    const cpu_set_t mine = allowed(0);
    EXPECT_TRUE(CPU_EQUAL(&mine, &keep.saved())) << partner;
  }
}

}  // namespace
