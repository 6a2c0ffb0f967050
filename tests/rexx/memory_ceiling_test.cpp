// The memory ceiling of a run (platform/rexx/memory_ceiling.h): each macro
// that would take far more than the ceiling fails as an exhausted one
// (Error 5, -5) once it reaches it, the thread's next run works, and the
// memory comes back. An error many levels deep is reported without a write
// past any buffer (this test runs under AddressSanitizer too).
#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/rexx/memory_ceiling.h"
#include "tests/rexx/support.h"

namespace {

struct Hog {
  const char* name;
  const char* source;
};

void PrintTo(const Hog& h, std::ostream* out) { *out << h.name; }

// clang-format off
const Hog hogs[] = {
    {"a division at a billion digits", "numeric digits 999999999; x = 1 / 3; return 1"},
    {"a million queued lines of 1,000 bytes", "do i = 1 to 1000000; queue copies('x', 1000); end; return queued()"},
    {"a string doubled for ever", "a = copies('y', 1000); do forever; a = a || a; end"},
    {"100 KB held by every level of a recursion",
     "return f(1)\nf: procedure; x = copies('z', 100000); return f(arg(1) + 1)\n"},
    {"a trapped exhaustion that goes on",
     "signal on syntax name again\nx = ''\nagain: do forever; x = x || copies('w', 1000000); end\n"},
};
// clang-format on

class Ceiling : public testing::TestWithParam<Hog> {
 protected:
  static void SetUpTestSuite() { setenv("TOVALIN_MEMORY_MB", "64", 1); }
};

// Runs `work` on a new thread with a stack as large as the runner's: its
// interpreter is new, as the runner's is, and deep recursion fits.
void on_new_thread(std::function<void()> work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::size_t{1} << 30);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* w) -> void* {
                  (*static_cast<std::function<void()>*>(w))();
                  return nullptr;
                },
                &work),
            0);
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
}

long in_use_mb() { return static_cast<long>(mallinfo2().uordblks >> 20); }

TEST_P(Ceiling, StopsTheRunAndGivesTheMemoryBack) {
  if (!rexx::memory_ceiling::enforced()) GTEST_SKIP() << "the allocator is the sanitizer's here";
  ASSERT_EQ(rexx::memory_ceiling::ceiling(), std::size_t{64} << 20);
  rexx_test::Outcome hog, after;
  bool exceeded = false, exceeded_after = true;
  long before_mb = 0, end_mb = 0;
  on_new_thread([&] {
    rexx_test::run("return 1");
    before_mb = in_use_mb();
    hog = rexx_test::run(GetParam().source);
    exceeded = rexx::memory_ceiling::exceeded();
    after = rexx_test::run("return 2 + 3");
    exceeded_after = rexx::memory_ceiling::exceeded();
    end_mb = in_use_mb();
  });
  EXPECT_TRUE(hog.rc == -5 || hog.rc == -4) << testing::PrintToString(hog);
  EXPECT_FALSE(hog.has_value);
  EXPECT_TRUE(exceeded);
  EXPECT_EQ(after, rexx_test::value("5"));
  EXPECT_FALSE(exceeded_after);
  EXPECT_LT(end_mb, before_mb + 16);
}

INSTANTIATE_TEST_SUITE_P(Hogs, Ceiling, testing::ValuesIn(hogs));

// An error that the macro does not trap, raised well below the twelfth call
// level, makes the interpreter print a traceback of every level.
TEST(Traceback, OfADeepErrorWritesNothingPastItsBuffers) {
  for (const int depth : {13, 30, 400, 5000}) {
    const auto outcome = rexx_test::run(
        "parse arg n; call f n; return 1\nf: parse arg n; if n = 0 then return 1 / 0; call f n - 1\n",
        {std::to_string(depth)});
    EXPECT_EQ(outcome, rexx_test::no_value(-42)) << depth;
  }
}

// Deep but finite recursion without variables of its own per level stays
// far below the ceiling.
TEST(Ceiling, LeavesDeepFiniteRecursionAlone) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "no ceiling under ThreadSanitizer";
#endif
  on_new_thread([] {
    EXPECT_EQ(rexx_test::run("return f(50000)\nf: parse arg n; if n = 0 then return 0; return f(n - 1) + 1\n"),
              rexx_test::value("50000"));
  });
}

}  // namespace
