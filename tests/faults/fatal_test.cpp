// The fatal end: the hooks run first, in order, then the one line, and the
// exit status says the program failed.
#include <gtest/gtest.h>

#include <cstdio>

#include "shell/fatal.h"

namespace faults {
namespace {

void first() { std::fputs("first hook\n", stderr); }
void second() { std::fputs("second hook\n", stderr); }

TEST(FatalExit, RunsTheHooksThenSaysWhyAndFails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        shell::at_fatal(first);
        shell::at_fatal(second);
        shell::fatal_exit("tovalin4: the reason");
      },
      testing::ExitedWithCode(EXIT_FAILURE), "^first hook\nsecond hook\ntovalin4: the reason\n$");
}

}  // namespace
}  // namespace faults
