// The trace switch: on before a run, the run starts in interactive trace
// with its trace lines and pauses in the console; off during a pause, that
// run goes on untraced; later runs are untraced. The number check inside a
// traced macro is never traced.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/console/support.h"

namespace console_test {
namespace {

using Lines = std::vector<std::string>;

int count_traced(const Lines& lines) {
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [](const std::string& l) { return l.find("*-*") != std::string::npos; }));
}

bool shows(const Lines& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(Trace, TheSwitchNamesTheStateItSets) {
  Folder folder;
  Tovalin6 calc;
  EXPECT_EQ(calc.label(276), "Trace Off");
  calc.press("#276");
  EXPECT_EQ(calc.label(276), "Trace On");
  calc.press("#276");
  EXPECT_EQ(calc.label(276), "Trace Off");
}

TEST(Trace, OnBeforeARunTracesItAndPausesAfterEachClause) {
  Folder folder;
  Tovalin6 calc;
  calc.press("#276 7 P1");
  // Each pause waits for the user; an empty line goes on to the next clause.
  int pauses = 0;
  while (calc.waiting_for_input() && pauses < 20) {
    calc.answer("");
    ++pauses;
  }
  EXPECT_EQ(calc.display(), "7");
  const Lines lines = calc.new_console_lines();
  EXPECT_EQ(lines.front(), start_notice());
  EXPECT_EQ(lines.back(), end_notice);
  // The interpreter leaves out a line number that repeats the last one it
  // traced, and the trace clause itself stands on line 1.
  EXPECT_TRUE(shows(lines, "*-* say 'one'")) << testing::PrintToString(lines);
  EXPECT_TRUE(shows(lines, "3 *-* return arg(1)"));
  EXPECT_TRUE(shows(lines, "Interactive trace"));
  EXPECT_GE(pauses, 2);
}

TEST(Trace, OffDuringAPauseEndsTracingOfThatRunAndTheNext) {
  Folder folder;
  folder.write("PROGRAM1.CAL", "a = 1\nb = 2\nc = 3\nsay 'sum' a + b + c\nreturn a + b + c\n");
  Tovalin6 calc;
  calc.press("#276 P1");
  ASSERT_TRUE(calc.waiting_for_input());
  calc.press("#276");  // while the macro waits in its first pause
  EXPECT_EQ(calc.label(276), "Trace Off");
  EXPECT_FALSE(calc.waiting_for_input());
  EXPECT_EQ(calc.display(), "6");
  const Lines first = calc.new_console_lines();
  EXPECT_EQ(count_traced(first), 1) << testing::PrintToString(first);
  EXPECT_EQ(first.back(), end_notice);
  EXPECT_TRUE(shows(first, "sum 6"));

  calc.press("P1");
  const Lines second = calc.new_console_lines();
  EXPECT_EQ(second, (Lines{start_notice(), "sum 6", std::string(end_notice)}));
}

TEST(Trace, AnAnswerAtAPauseRunsAsRexx) {
  Folder folder;
  folder.write("PROGRAM1.CAL", "a = 1\nreturn a\n");
  Tovalin6 calc;
  calc.press("#276 P1");
  ASSERT_TRUE(calc.waiting_for_input());
  calc.answer("a = 5; trace off");
  EXPECT_EQ(calc.display(), "5");
}

TEST(Trace, TheNumberCheckInsideATracedMacroIsNotTraced) {
  Folder folder;
  Tovalin6 calc;
  calc.press("#276 5 P4");
  while (calc.waiting_for_input()) calc.answer("");
  const Lines lines = calc.new_console_lines();
  EXPECT_TRUE(shows(lines, "*-* 'SET 1' arg(1)"));
  EXPECT_TRUE(shows(lines, "stored 0"));
  EXPECT_FALSE(shows(lines, "datatype")) << testing::PrintToString(lines);
  EXPECT_EQ(calc.display(), "5");
}

TEST(Trace, ThePrecisionKeysNumberCheckNeverReachesTheConsole) {
  Folder folder;
  Tovalin6 calc;
  calc.press("#276 1 2 P");
  EXPECT_FALSE(calc.waiting_for_input());
  EXPECT_EQ(calc.new_console_lines(), Lines{});
}

}  // namespace
}  // namespace console_test
