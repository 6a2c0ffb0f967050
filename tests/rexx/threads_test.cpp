// Registrations made on one thread reach runs on every other thread.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/rexx/rexx.h"
#include "tests/rexx/support.h"

using namespace os2;
using rexx_test::Outcome;
using rexx_test::run;
using rexx_test::value;

namespace {

// Handlers registered on the test's thread are called by macros run on another, either a new
// thread for each run or one runner that waits between runs. The runner shares g_source and
// g_outcome with the test, and two event semaphores pass them across: the source is set before
// g_go is posted, and the outcome is read after g_done. Once a name is dropped, calling it must
// fail with -43. The recursion test uses g_done again to wait for its worker.
APIRET form(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  std::memcpy(result->strptr, "SCIENTIFIC", 10);
  result->strlength = 10;
  return 0;
}

APIRET env(PRXSTRING command, USHORT* flags, PRXSTRING result) {
  *flags = RXSUBCOM_OK;
  // The answer becomes the macro's rc, so the command 'x' gives the 4 in "SCIENTIFIC 4".
  result->strptr[0] = command->strptr[0] == 'x' ? '4' : '0';
  result->strlength = 1;
  return 0;
}

Outcome on_another_thread(const char* source, const char* environment = nullptr) {
  Outcome out;
  std::thread([&] {
    ::testing::internal::CaptureStderr();
    out = run(source, {}, environment);
    ::testing::internal::GetCapturedStderr();
  }).join();
  return out;
}

TEST(RegistrationsOnThreads, ReachAThreadMadeLater) {
  ASSERT_EQ(RexxRegisterFunctionExe("CalcForm", form), 0u);
  ASSERT_EQ(RexxRegisterSubcomExe("ThreadEnv", env, nullptr), 0u);
  EXPECT_EQ(on_another_thread("'x'; return CalcForm() rc", "ThreadEnv"), value("SCIENTIFIC 4"));
  EXPECT_EQ(RexxDeregisterFunction("CalcForm"), 0u);
  EXPECT_EQ(RexxDeregisterSubcom("ThreadEnv", nullptr), 0u);
  EXPECT_EQ(on_another_thread("return CalcForm()").rc, -43);
}

// The calculators' runner: one long-lived thread, waiting between runs, that
// must see what the main thread registers and drops meanwhile.
HEV g_go = 0, g_done = 0;
const char* g_source = nullptr;
Outcome g_outcome;

void runner(ULONG) {
  for (;;) {
    DosWaitEventSem(g_go, SEM_INDEFINITE_WAIT);
    ULONG count;
    // Must come before g_done is posted: after that, on_runner may already have posted g_go for
    // the next run, and a reset would wipe it out.
    DosResetEventSem(g_go, &count);
    ::testing::internal::CaptureStderr();
    g_outcome = run(g_source);
    ::testing::internal::GetCapturedStderr();
    DosPostEventSem(g_done);
  }
}

Outcome on_runner(const char* source) {
  g_source = source;
  DosPostEventSem(g_go);
  DosWaitEventSem(g_done, SEM_INDEFINITE_WAIT);
  ULONG count;
  DosResetEventSem(g_done, &count);
  return g_outcome;
}

TEST(RegistrationsOnThreads, ReachARunnerThatHasRunBefore) {
  DosCreateEventSem(nullptr, &g_go, 0, FALSE);
  DosCreateEventSem(nullptr, &g_done, 0, FALSE);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, runner, 0, CREATE_READY, 8192), NO_ERROR);
  // Makes the runner complete a run before Late exists, so the later runs show that it notices
  // changes.
  EXPECT_EQ(on_runner("return 1").value, "1");
  ASSERT_EQ(RexxRegisterFunctionExe("Late", form), 0u);
  EXPECT_EQ(on_runner("return late()"), value("SCIENTIFIC"));
  ASSERT_EQ(RexxDeregisterFunction("Late"), 0u);
  EXPECT_EQ(on_runner("return late()").rc, -43);
  ASSERT_EQ(RexxRegisterFunctionExe("Late", form), 0u);
  EXPECT_EQ(on_runner("return late()"), value("SCIENTIFIC"));
  RexxDeregisterFunction("Late");
}

Outcome g_deep;
void deep_macro(ULONG) {
  // Each level adds 1 to the 0 returned at the bottom, so 3000 proves that every level returned.
  g_deep = run("return f(3000)\nf: procedure; parse arg n; if n = 0 then return 0; return 1 + f(n - 1)");
  DosPostEventSem(g_done);
}

// The interpreter recurses on the C stack with the macro: this depth needs
// more than 1 MiB, on a thread that asked for 8 KiB.
TEST(WorkerThreads, AMacroRecursesDeeplyOnAThreadThatAskedForLittleStack) {
  // The semaphore exists already if the runner test ran earlier in this process.
  if (g_done == 0) DosCreateEventSem(nullptr, &g_done, 0, FALSE);
  ULONG count;
  DosResetEventSem(g_done, &count);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, deep_macro, 0, CREATE_READY, 8192), NO_ERROR);
  DosWaitEventSem(g_done, SEM_INDEFINITE_WAIT);
  DosResetEventSem(g_done, &count);
  EXPECT_EQ(g_deep, value("3000"));
}

}  // namespace
