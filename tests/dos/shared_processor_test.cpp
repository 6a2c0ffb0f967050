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

TEST(ProcessorPartner, TheWorkerGoesToTheCallersProcessorAndIsSetFreeToTheCallersSet) {
  const KeepOwnSet keep;
  Partner partner;
  dos::ProcessorPartner worker;
  worker.set(partner.tid());
  ASSERT_TRUE(worker.bring_to_caller());
  const cpu_set_t theirs = allowed(partner.tid());
  EXPECT_EQ(CPU_COUNT(&theirs), 1);
  EXPECT_TRUE(CPU_ISSET(worker.processor(), &theirs));
  EXPECT_TRUE(CPU_ISSET(sched_getcpu(), &theirs));
  const cpu_set_t mine = allowed(0);
  EXPECT_TRUE(CPU_EQUAL(&mine, &keep.saved())) << "the caller's own set is never changed";
  worker.let_run();
  worker.set_free();
  EXPECT_EQ(worker.processor(), -1);
  const cpu_set_t freed = allowed(partner.tid());
  EXPECT_TRUE(CPU_EQUAL(&freed, &keep.saved()));
}

// A set narrowed from outside (taskset) since: the freed worker gets the
// caller's set as it is now, and a worker already here needs no call.
TEST(ProcessorPartner, AFreedWorkerTakesTheCallersSetAsItIsNow) {
  const KeepOwnSet keep;
  if (CPU_COUNT(&keep.saved()) < 2) GTEST_SKIP() << "one processor only";
  int first = -1;
  for (int cpu = 0; cpu < CPU_SETSIZE && first < 0; ++cpu)
    if (CPU_ISSET(cpu, &keep.saved())) first = cpu;
  Partner partner;
  dos::ProcessorPartner worker;
  worker.set(partner.tid());
  const cpu_set_t here = only(first);
  ASSERT_EQ(sched_setaffinity(0, sizeof here, &here), 0);
  ASSERT_TRUE(worker.bring_to_caller());
  EXPECT_EQ(worker.processor(), first);
  // Moved under it from outside: still "here" to the partner, which asks
  // the system nothing when the caller has not moved.
  const cpu_set_t elsewhere = keep.saved();
  ASSERT_EQ(sched_setaffinity(partner.tid(), sizeof elsewhere, &elsewhere), 0);
  EXPECT_TRUE(worker.bring_to_caller());
  worker.set_free();
  const cpu_set_t freed = allowed(partner.tid());
  EXPECT_TRUE(CPU_EQUAL(&freed, &here));
}

TEST(ProcessorPartner, NoWorkerOrOneThatIsGoneChangesNothing) {
  const KeepOwnSet keep;
  int gone = 0;
  std::thread([&] { gone = dos::kernel_thread_id(); }).join();
  for (const int partner : {0, -1, gone}) {
    dos::ProcessorPartner worker;
    worker.set(partner);
    EXPECT_FALSE(worker.bring_to_caller()) << partner;
    EXPECT_EQ(worker.processor(), -1) << partner;
    worker.let_run();
    worker.set_free();
    const cpu_set_t mine = allowed(0);
    EXPECT_TRUE(CPU_EQUAL(&mine, &keep.saved())) << partner;
  }
}

}  // namespace
