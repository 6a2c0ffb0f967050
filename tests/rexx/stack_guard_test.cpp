// The stack guard on a thread of its own with a large stack: a macro that
// recurses without end is halted at the guard, the run fails as a halted one
// (-4), the thread's next runs work, and the guard holds again for them.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/rexx/stack_guard.h"
#include "tests/rexx/support.h"

namespace {

using namespace os2;


constexpr ULONG stack = ULONG{256} << 20;
constexpr std::size_t usable = std::size_t{8} << 20;

struct Outcomes {
  rexx_test::Outcome endless, after, again, deep;
  bool tripped_endless = false, tripped_after = true;
  std::atomic<bool> done{false};
};
Outcomes* g_outcomes = nullptr;

void guarded(ULONG) {
  Outcomes& o = *g_outcomes;
  rexx::stack_guard::arm(usable);
  o.endless = rexx_test::run("call f\nf: call f\n");
  o.tripped_endless = rexx::stack_guard::tripped();
  o.after = rexx_test::run("return 5");
  o.tripped_after = rexx::stack_guard::tripped();
  o.again = rexx_test::run("return f(1)\nf: procedure; return f(arg(1) + 1)\n");
  // Within the guard: a few thousand levels still work.
  o.deep = rexx_test::run(
      "return f(3000)\nf: procedure; parse arg n; if n = 0 then return 0; return f(n - 1) + 1\n");
  o.done = true;
}

// The halt at the guard is reported with a traceback of every level, whose
// formatting writes past its buffer: the room the allocator leaves behind
// large blocks takes it (memory_ceiling.h), which AddressSanitizer checks.
// The memory ceiling is raised here: the guard is what this is about.
TEST(StackGuard, HaltsEndlessRecursionAndTheThreadGoesOn) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "under ThreadSanitizer the fault's halt waits for a C library call that never comes";
#endif
  setenv("TOVALIN_MEMORY_MB", "16384", 1);
  Outcomes outcomes;
  g_outcomes = &outcomes;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, guarded, 0, CREATE_READY, stack), NO_ERROR);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // The thread ends once it is done: its end wakes the wait.
  while (!outcomes.done && std::chrono::steady_clock::now() < deadline) dos::wait_for_thread_change(100);
  ASSERT_TRUE(outcomes.done);
  EXPECT_EQ(outcomes.endless, rexx_test::no_value(-4));
  EXPECT_TRUE(outcomes.tripped_endless);
  EXPECT_EQ(outcomes.after, rexx_test::value("5"));
  EXPECT_FALSE(outcomes.tripped_after);
  EXPECT_EQ(outcomes.again, rexx_test::no_value(-4));  // the guard was closed again
  EXPECT_EQ(outcomes.deep, rexx_test::value("3000"));
}

// A guarded thread that trips the guard and then ends: its end hands back
// the signal stack it had before the guard's (AddressSanitizer's run-time
// unmaps whatever signal stack a thread ends with), and the thread after it
// has a guard of its own. pthread_join returns once the thread has ended
// through and through.
void* guard_then_end(void* outcome) {
  rexx::stack_guard::arm(usable);
  static_cast<rexx_test::Outcome*>(outcome)[0] = rexx_test::run("call f\nf: call f\n");
  static_cast<rexx_test::Outcome*>(outcome)[1] = rexx_test::run("return 5");
  return nullptr;
}

TEST(StackGuard, AGuardedThreadEndsAndTheNextIsGuardedAgain) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "under ThreadSanitizer the fault's halt waits for a C library call that never comes";
#endif
  setenv("TOVALIN_MEMORY_MB", "16384", 1);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, std::size_t{64} << 20);
  for (int round = 0; round < 2; ++round) {
    rexx_test::Outcome outcome[2];
    pthread_t thread{};
    ASSERT_EQ(pthread_create(&thread, &attributes, guard_then_end, outcome), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    EXPECT_EQ(outcome[0], rexx_test::no_value(-4)) << round;
    EXPECT_EQ(outcome[1], rexx_test::value("5")) << round;
  }
  pthread_attr_destroy(&attributes);
}

}  // namespace
