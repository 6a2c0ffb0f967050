// tovalin2's programs stopped by a guard, through the key driver: one that
// recursed without end (which would overrun the main thread's stack and end
// the process with no word) and one that took memory without end fail with
// one line naming the file, and the calculator goes on.
#include <gtest/gtest.h>

#include <string>

#include "tests/faults/support.h"
#include "tests/support/key_driver.h"

namespace faults {
namespace {

struct Stopped {
  const char* name;
  const char* program1;
  const char* said;
};

void PrintTo(const Stopped& s, std::ostream* out) { *out << s.name; }

// clang-format off
const Stopped stopped[] = {
    {"endless recursion", "call f\nreturn 1\nf: call f\n",
     "tovalin2: PROGRAM1.TVL recursed too deeply and was halted; the run failed"},
    {"endless recursion that traps the halt and returns", "signal on halt\ncall f\nhalt: return 7\nf: call f\n",
     "tovalin2: PROGRAM1.TVL recursed too deeply and was halted; the run failed"},
    {"a division at a billion digits", "numeric digits 999999999\nreturn 1 / 3\n",
     "tovalin2: PROGRAM1.TVL used more than its memory ceiling of 1024 MB and was halted; the run failed"},
};
// clang-format on

class Tovalin2 : public testing::TestWithParam<Stopped> {};

TEST_P(Tovalin2, AStoppedProgramIsSaidInOneLineAndTheCalculatorGoesOn) {
  if (signals_held_back) GTEST_SKIP() << "no ceiling, and a late halt, under ThreadSanitizer";
  const Stopped& s = GetParam();
  Folder folder;
  folder.write("PROGRAM1.TVL", s.program1);
  test_support::DriverOptions options;
  // Enough for a sanitizer's heap to reach the stack guard first.
  options.settings = {"TOVALIN_MEMORY_MB=1024"};
  const test_support::DriverRun run =
      test_support::run_key_driver(folder.path(), "tovalin2", "2 P1 3 Enter C 2 + 3 Enter", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays(), "0 2 2 3 2! 0 2 2 3 5");
  EXPECT_EQ(lines_with(run.errors, s.said), 1) << testing::PrintToString(run.errors);
  EXPECT_EQ(lines_with(run.errors, "+++"), 0) << testing::PrintToString(run.errors);
}

INSTANTIATE_TEST_SUITE_P(Faults, Tovalin2, testing::ValuesIn(stopped));

}  // namespace
}  // namespace faults
