// What a macro cannot do behind the program's back: start a program through
// an unknown function name, or end the program through the interpreter's
// signal handlers.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/rexx/rexx.h"
#include "platform/rexx/thread_setup.h"
#include "tests/rexx/support.h"
#include "tests/support/work_folder.h"

using namespace os2;
using rexx_test::run;

namespace {

// Tries a macro call that names a program on the PATH, checks how the option against such calls is
// added to the user's own, and sends signals during and after a worker's use of the interpreter.
// The tests change state of the whole process, the PATH and the signal handlers, and put it back
// at the end. The signal test depends on its order: the handlers are installed before the worker
// starts, and the first signals go out only once its macro is inside the function.
TEST(Safety, AnUnknownFunctionIsError43AndStartsNoProgram) {
  const test_support::WorkFolder dir("tovalin-rexx-path", test_support::WorkFolder::Place::aside);
  const auto marker = dir / "ran";
  // The script does nothing but create the marker file, so the file's existence proves that it
  // ran.
  dir.write_program("tovalinprobe", "#!/bin/sh\n: > '" + marker.string() + "'\n");
  const std::string old_path = std::getenv("PATH");
  setenv("PATH", (dir.path().string() + ":" + old_path).c_str(), 1);
  ::testing::internal::CaptureStderr();
  const auto got = run("return tovalinprobe()");
  ::testing::internal::GetCapturedStderr();
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(got.rc, -43);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(Safety, TheOptionGoesLastAndKeepsTheUsersOwn) {
  // In the third case the user's EXT_COMMANDS_AS_FUNCS comes after the option, so the option is
  // added once more at the end. In the last case it is already the final word, and the text stays
  // as it is, trailing blank included.
  const struct {
    const char* user;
    const char* options;
  } cases[] = {
      {"", "NOEXT_COMMANDS_AS_FUNCS"},
      {"TRACE_HOOK", "TRACE_HOOK NOEXT_COMMANDS_AS_FUNCS"},
      {"NOEXT_COMMANDS_AS_FUNCS EXT_COMMANDS_AS_FUNCS",
       "NOEXT_COMMANDS_AS_FUNCS EXT_COMMANDS_AS_FUNCS NOEXT_COMMANDS_AS_FUNCS"},
      {"A NOEXT_COMMANDS_AS_FUNCS ", "A NOEXT_COMMANDS_AS_FUNCS "},
  };
  for (const auto& c : cases) EXPECT_EQ(rexx::options_with_no_commands_as_functions(c.user), c.options);
  const std::string now = std::getenv("REGINA_OPTIONS");
  EXPECT_TRUE(now.ends_with("NOEXT_COMMANDS_AS_FUNCS")) << now;
}

std::atomic<int> g_signals[32];
// Does no more than an atomic increment, because very little is allowed inside a signal handler.
void count_signal(int s) { ++g_signals[s]; }

std::mutex g_lock;
std::condition_variable g_change;
bool g_inside = false, g_release = false;

// Holds the macro inside a function call until the test sets g_release. The wait gives up g_lock
// meanwhile, so the test can take it to read g_inside and to set g_release.
APIRET wait_inside(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  std::unique_lock lock(g_lock);
  g_inside = true;
  g_change.notify_all();
  g_change.wait(lock, [] { return g_release; });
  result->strlength = 0;
  return 0;
}

// The interpreter's own handlers would end or crash the process here.
TEST(Safety, SignalsReachTheProgramsOwnHandlersWhileAWorkerUsesTheInterpreter) {
  constexpr int kSignals[] = {SIGHUP, SIGINT, SIGTERM};
  struct sigaction counting {
  }, old[3];
  counting.sa_handler = count_signal;
  sigemptyset(&counting.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &counting, &old[i]);
  ASSERT_EQ(RexxRegisterFunctionExe("WaitInside", wait_inside), 0u);

  std::thread worker([] { run("call WaitInside; return 1"); });  // its first call into the interpreter
  {
    std::unique_lock lock(g_lock);
    g_change.wait(lock, [] { return g_inside; });
  }
  // The signals go to the process, so either thread may take them; the counters serve both.
  for (int s : kSignals) kill(getpid(), s);  // while the worker is inside a macro
  {
    std::lock_guard lock(g_lock);
    g_release = true;
    g_change.notify_all();
  }
  worker.join();
  // A fresh thread goes through its whole use of the interpreter, and the join makes sure that it
  // has ended before the second round of signals.
  std::thread([] { run("return 2"); }).join();
  for (int s : kSignals) kill(getpid(), s);  // and after it has used the interpreter

  for (int s : kSignals) {
    // A signal may be handled a little later, so this waits up to about a second, 1000 times 1 ms,
    // for both rounds to be counted.
    for (int i = 0; i < 1000 && g_signals[s] < 2; ++i) usleep(1000);
    EXPECT_EQ(g_signals[s], 2) << "signal " << s;
    struct sigaction now {};
    sigaction(s, nullptr, &now);
    // Asks the system which handler is installed now, which shows a replacement even if the counts
    // came out right.
    EXPECT_EQ(now.sa_handler, count_signal) << "signal " << s;
  }
  RexxDeregisterFunction("WaitInside");
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &old[i], nullptr);
}

}  // namespace
