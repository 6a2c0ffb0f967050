// Closing the window while a macro never ends: the window closes and the
// program ends at once, as its main routine ends it, with the macro still
// running on the runner thread. Each case runs in a fresh process of its own;
// a close that hangs is ended by the alarm clock and fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <filesystem>
#include <fstream>

#include "console/programs.h"
#include "macro/programs.h"
#include "macro/state.h"
#include "platform/dos/dos.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

struct Endless {
  const char* name;
  const char* source;
  const shell::Program* program = &macro::tovalin4_program;
};

void PrintTo(const Endless& e, std::ostream* out) { *out << e.name; }

const Endless endless[] = {
    {"loop", "do forever\nnop\nend\n"},
    // A single clause the interpreter never finishes and no halt can stop.
    {"zero to a negative power", "return 0 ** -1\n"},
    {"loop calling back", "do forever\n'SET 1 5'\nend\n"},
    // tovalin6: the run writes to the console window that closes under it.
    {"console output", "do forever\nsay 'still running'\nend\n", &console::tovalin6_program},
};

class Closing : public testing::TestWithParam<Endless> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void close_during_endless_run(const Endless& endless) {
  alarm(60);
  Folder folder;
  folder.write("PROGRAM1.CAL", endless.source);
  Keypad keypad(folder, *endless.program);
  keypad.click("7");
  keypad.click("P1");
  keypad.dispatch();
  // The run has started; the keys after it wait for it.
  keypad.click("8");
  keypad.dispatch();
  const bool running = macro::state.run_pending;
  const bool closed = keypad.close();
  std::error_code ignored;
  std::filesystem::remove_all(folder.path(), ignored);  // exit runs no destructors of ours
  std::exit(!running ? 4 : closed ? 0 : 3);
}

TEST_P(Closing, NeverWaitsForTheMacro) {
  EXPECT_EXIT(close_during_endless_run(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, Closing, testing::ValuesIn(endless));

// Built before the program's own statics (this file is linked before the
// libraries), so destroyed after them at exit: once armed, it lets a run that
// outlived the window go on to an interpreter error, whose report quotes the
// macro's source, while the process is ending.
struct ReleaseAtExit {
  std::filesystem::path go;
  ~ReleaseAtExit() {
    if (go.empty()) return;
    std::ofstream{go};
    // The run ends in its error report and its thread then waits for the
    // next run: every thread is quiet again. A run that never ends is ended
    // by the case's alarm clock, its deadline.
    while (!dos::threads_quiet()) dos::wait_for_thread_change(100);
    std::error_code ignored;
    std::filesystem::remove_all(go.parent_path(), ignored);
  }
} release_at_exit;

[[noreturn]] void close_during_run_that_fails_at_exit() {
  alarm(60);
  Folder folder;
  folder.write("PROGRAM1.CAL", "do until stream('go', 'c', 'query exists') <> ''\nend\nreturn 1 / 0\n");
  Keypad keypad(folder, macro::tovalin4_program);
  keypad.click("P1");
  keypad.dispatch();
  const bool running = macro::state.run_pending;
  const bool closed = keypad.close();
  release_at_exit.go = folder / "go";
  std::exit(!running ? 4 : closed ? 0 : 3);
}

// The macro's source stays for the run that still uses it, to the very end:
// the error report quotes the failing line. Under AddressSanitizer freed
// storage is filled, so that a source freed under the run shows.
TEST(Closing, ARunEndingAfterTheWindowStillHasItsSource) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string filled = std::string(options != nullptr ? options : "") + ":max_free_fill_size=4096";
  setenv("ASAN_OPTIONS", filled.c_str(), 1);
  EXPECT_EXIT(close_during_run_that_fails_at_exit(), testing::ExitedWithCode(0), "\\+\\+\\+ return 1 / 0");
  if (options != nullptr)
    setenv("ASAN_OPTIONS", options, 1);
  else
    unsetenv("ASAN_OPTIONS");
}

}  // namespace
}  // namespace faults
