// tovalin6: a macro waiting for the user's line in the console (PULL, or an
// interactive-trace pause) is halted by H and by Escape: the read ends, the
// run fails as a halted one, and no "cannot be halted" notice comes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/programs.h"
#include "macro/state.h"
#include "platform/rexxio/channel.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

struct Read {
  const char* name;
  const char* before;  // clicked before P1 (the trace switch, 276, for a pause)
  bool escape;         // Escape, else a click on H
};

void PrintTo(const Read& r, std::ostream* out) { *out << r.name; }

class ReadHalt : public testing::TestWithParam<Read> {};

// Waits for the event, on a deadline: the macro has asked for its line.
bool read_waits(Keypad& keypad) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!rexxio::detail::channel().waiting()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    keypad.dispatch();
    std::this_thread::yield();
  }
  return true;
}

TEST_P(ReadHalt, EndsTheReadAndTheRun) {
  if (signals_held_back)
    GTEST_SKIP() << "the halt signal waits for the next C library call under ThreadSanitizer";
  const Read& r = GetParam();
  Folder folder;
  folder.write("PROGRAM1.CAL", "pull line\nsay 'read' line\nreturn 7\n");
  testing::internal::CaptureStderr();
  {
    Keypad keypad(folder, console::tovalin6_program);
    ASSERT_TRUE(keypad.started());
    if (r.before != nullptr) keypad.click(r.before);
    keypad.click("P1");
    keypad.dispatch();
    ASSERT_TRUE(read_waits(keypad));
    if (r.escape) {
      keypad.escape();
    } else {
      keypad.click("H");
    }
    keypad.settle();
    EXPECT_FALSE(macro::state.run_pending);
    EXPECT_EQ(keypad.display(), "Error");
    if (r.before != nullptr) keypad.click(r.before);
    for (const char* key : {"C", "2", "+", "3", "="}) keypad.click(key);
    keypad.settle();
    EXPECT_EQ(keypad.display(), "5");
    EXPECT_TRUE(keypad.close());
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("cannot be halted"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadHalt,
                         testing::Values(Read{"PULL, H", nullptr, false}, Read{"PULL, Escape", nullptr, true},
                                         Read{"trace pause, H", "#276", false},
                                         Read{"trace pause, Escape", "#276", true}));

}  // namespace
}  // namespace faults
