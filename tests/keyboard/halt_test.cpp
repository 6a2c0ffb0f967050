// Halting a runaway macro: RexxSetHalt on another thread's macro, and the
// keys that use it (Escape during a run in tovalin4 and tovalin6, H in
// tovalin6), closing while a macro loops, and the notice for a macro that
// cannot be halted. A macro that could not be halted would keep the runner
// busy for the rest of the process, so those cases run in a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "console/state.h"
#include "macro/halt.h"
#include "macro/state.h"
#include "platform/dos/dos.h"
#include "platform/pm/headless.h"
#include "platform/pm/textview.h"
#include "platform/rexx/rexx.h"
#include "platform/rexxio/rexxio.h"
#include "tests/keyboard/support.h"
#include "tests/rexx/support.h"

namespace keyboard_test {
namespace {

using namespace os2;

// Clauses to halt between: "do forever; end" would be one clause.
constexpr const char* looping = "do forever; nop; end\n";
// One clause that never ends, once it has made the file "entered": a halt
// that comes after that can never stop it.
constexpr const char* unhaltable = "return stream('entered', 'c', 'open write') || 0 ** -1\n";

ULONG our_pid() {
  PIB* pib = nullptr;
  DosGetInfoBlocks(nullptr, &pib);
  return pib->pib_ulpid;
}

struct Worker {
  std::atomic<bool> done{false};
  rexx_test::Outcome first, second;
};
Worker* g_worker = nullptr;

void loop_then_return(ULONG) {
  g_worker->first = rexx_test::run(looping);
  g_worker->second = rexx_test::run("return 5");
  g_worker->done = true;
}

// Halts at the first try that finds the run going.
void halt_until_found(TID tid) {
  while (RexxSetHalt(our_pid(), tid) != RXARI_OK) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(RexxSetHalt, HaltsTheMacroOfAnotherThreadAndLeavesTheProgramsSigint) {
  if (signals_held_back) GTEST_SKIP() << "a halt cannot reach a looping macro under ThreadSanitizer";
  struct sigaction ignore {
  }, before{}, after{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &before);
  Worker worker;
  g_worker = &worker;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, loop_then_return, 0, CREATE_READY, 0), NO_ERROR);
  halt_until_found(tid);
  while (!worker.done) dos::wait_for_thread_change(100);  // its end wakes the wait
  EXPECT_EQ(worker.first, rexx_test::no_value(-4));
  EXPECT_EQ(worker.second, rexx_test::value("5"));  // the halt is not left for the next run
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  raise(SIGINT);  // still the program's: ignored
  sigaction(SIGINT, &before, nullptr);
}

TEST(RexxSetHalt, FindsNothingWhereNoMacroRuns) {
  EXPECT_EQ(RexxSetHalt(our_pid(), 1), RXARI_NOT_FOUND);
  EXPECT_EQ(rexx_test::run("return 6"), rexx_test::value("6"));
  EXPECT_EQ(RexxSetHalt(our_pid() + 1, 1), RXARI_NOT_FOUND);
}

// The key halts the looping P1 run; the keys held back for it go; the run
// ends as a failed one and the keypad works on.
struct HaltCase {
  const char* program;
  const char* macro;  // the looping program key's macro
  Stroke key;
  const char* label;  // or a click on this key, when set
};

void PrintTo(const HaltCase& c, std::ostream* out) {
  *out << c.program << " " << c.macro << " " << (c.label ? c.label : "typed key");
}

class HaltKeys : public testing::TestWithParam<HaltCase> {
 protected:
  void SetUp() override {
    if (signals_held_back) GTEST_SKIP() << "a halt cannot reach a looping macro under ThreadSanitizer";
  }
};

TEST_P(HaltKeys, EndTheRunAsFailedAndDropTheKeysHeldForIt) {
  const HaltCase& c = GetParam();
  Folder folder(Files{{"PROGRAM1.CAL", looping}, {"MEMSTORE.CAL", "do forever; 'SET 1 5'; end\n"}});
  Program program(c.program);
  program.click(std::string_view(c.macro) == "P1" ? "7" : "7 MS 0");
  program.click_only(std::string_view(c.macro) == "P1" ? "P1" : "1");
  program.dispatch_queued();
  ASSERT_TRUE(macro::state.run_pending);
  program.click_only("8");  // held back for the run
  program.dispatch_queued();
  if (c.label != nullptr) {
    program.click_only(c.label);
  } else {
    program.type_only(c.key);
  }
  program.settle();
  EXPECT_FALSE(macro::state.run_pending);
  EXPECT_EQ(program.display(), std::string_view(c.macro) == "P1" ? "Error" : "7");
  program.click("C 2 + 3 =");
  EXPECT_EQ(program.display(), "5");
}

INSTANTIATE_TEST_SUITE_P(Keyboard, HaltKeys,
                         testing::Values(HaltCase{"tovalin4", "P1", escape, nullptr},
                                         HaltCase{"tovalin4", "MS", escape, nullptr},
                                         HaltCase{"tovalin6", "P1", escape, nullptr},
                                         HaltCase{"tovalin6", "P1", ch('h'), nullptr},
                                         HaltCase{"tovalin6", "P1", {}, "H"}));

// With nothing running, Escape is C again and H does nothing.
TEST(HaltKeys, WithoutARunDoWhatTheyDidBefore) {
  Folder folder;
  Program program("tovalin6");
  program.click("7 H");
  EXPECT_EQ(program.display(), "7");
  program.type(escape);
  EXPECT_EQ(program.display(), "0");
  EXPECT_EQ(program.alarms(), 0);
}

// A click on C is a key like any other during a run: held back, not a halt.
TEST(HaltKeys, AClickOnCWaitsForTheRun) {
  Folder folder(Files{{"PROGRAM1.CAL", "do i = 1 to 20000; nop; end; return 42\n"}});
  Program program("tovalin4");
  program.click("7");
  program.click_only("P1");
  program.dispatch_queued();
  program.click_only("C");
  program.settle();
  EXPECT_EQ(program.display(), "0");  // 42 came, then C cleared it
}

// The notices the console shows, when the program has one.
int notices_in_console() {
  const HWND console = WinWindowFromID(
      WinWindowFromID(console::console_state.console_window.load(), FID_CLIENT), rexxio::output_id);
  if (console == 0) return -1;
  int notices = 0;
  for (const std::string& line : pm::text_view_lines(console))
    notices += line == macro::unhaltable_notice("PROGRAM1.CAL");
  return notices;
}

// Moves the clock on by `ms` in steps of 10 ms, delivering what comes at
// each, as the loop would meet the halt's timers.
void pass_time(Program& program, pm::ManualClock& clock, int ms) {
  for (int passed = 0; passed < ms; passed += 10) {
    clock.advance(std::chrono::milliseconds(10));
    program.dispatch_queued();
  }
}

// In a child process: the macro loops for the rest of it, after a halt that
// cannot stop it or none at all.
[[noreturn]] void close_while_looping(const char* name, const char* macro, bool halt) {
  alarm(60);
  pm::ManualClock clock;
  Folder folder(Files{{"PROGRAM1.CAL", macro}});
  Program program(name);
  if (!halt) {
    program.click("7");
    program.click_only("P1");
    program.dispatch_queued();
    const bool closed = macro::state.run_pending && program.close();
    std::error_code ignored;
    std::filesystem::remove_all(folder.path(), ignored);
    std::_Exit(closed ? 0 : 3);
  }
  {
    program.click("7");
    program.click_only("P1");
    program.dispatch_queued();
    while (!std::filesystem::exists(folder.path() / "entered"))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool in_console = std::string_view(name) == "tovalin6";
    // Nothing is said within the two seconds the halt is given; once they
    // are over it is said, and a second Escape after it says nothing more.
    program.type_only(escape);
    program.dispatch_queued();
    pass_time(program, clock, 1990);
    const bool early = in_console && notices_in_console() != 0;
    pass_time(program, clock, 500);
    program.type_only(escape);
    program.dispatch_queued();
    pass_time(program, clock, 2500);
    const int notices = notices_in_console();
    const int status = macro::state.run_pending && !early && (!in_console || notices == 1) ? 0 : 2;
    const bool closed = program.close();
    std::error_code ignored;
    std::filesystem::remove_all(folder.path(), ignored);  // no destructor of ours runs
    std::_Exit(closed ? status : 3);
  }
}

class Unhaltable : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (signals_held_back) GTEST_SKIP() << "a halt cannot reach a looping macro under ThreadSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_P(Unhaltable, IsSaidOnceAndTheWindowStillCloses) {
  const std::string said = std::string(GetParam()) == "tovalin4"
                               ? std::string("tovalin4: ") + macro::unhaltable_notice("PROGRAM1.CAL")
                               : "";
  EXPECT_EXIT(close_while_looping(GetParam(), unhaltable, true), testing::ExitedWithCode(0), said);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, Unhaltable, testing::Values("tovalin4", "tovalin6"));

TEST(HaltKeys, ClosingWhileAMacroLoopsEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(close_while_looping("tovalin6", looping, false), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace keyboard_test
