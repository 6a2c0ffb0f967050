// The console of tovalin6 through the real interpreter: what the macros say
// reaches it in order between the run's notices, PULL takes the typed line,
// every run of the runner is bracketed and the number check is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/state.h"
#include "macro/runner.h"
#include "platform/pm/headless.h"
#include "tests/console/support.h"

namespace console_test {
namespace {

using Lines = std::vector<std::string>;

TEST(Console, SayLinesArriveInOrderBetweenTheNotices) {
  Folder folder;
  Tovalin6 calc;
  EXPECT_EQ(calc.press("7 P1"), "7 7");
  EXPECT_EQ(calc.new_console_lines(), (Lines{start_notice(), "one", "two", std::string(end_notice)}));
  EXPECT_EQ(pm::text(calc.console_frame()), "Tovalin console");
}

TEST(Console, PullTakesTheTypedLineWhileTheKeypadStaysLive) {
  Folder folder;
  Tovalin6 calc;
  calc.press("P2");
  ASSERT_TRUE(calc.waiting_for_input());
  EXPECT_EQ(pm::text(calc.console_frame()), "Tovalin console - run on thread " +
                                                std::to_string(macro::runner_thread_id()) +
                                                " - waiting for input");
  // The keypad still answers while the macro waits for its line.
  calc.press("Scientific");
  EXPECT_EQ(calc.label(274), "Engineering");
  calc.answer("forty two");
  EXPECT_FALSE(calc.waiting_for_input());
  EXPECT_EQ(calc.display(), "FORTY TWO");
  EXPECT_EQ(calc.new_console_lines(), (Lines{start_notice(), "> forty two", std::string(end_notice)}));
}

TEST(Console, AnAnswerLongerThanTheInterpretersBufferArrivesWhole) {
  Folder folder;
  folder.write("PROGRAM2.CAL", "parse pull answer\nreturn length(answer) || right(answer, 3)\n");
  Tovalin6 calc;
  calc.press("P2");
  ASSERT_TRUE(calc.waiting_for_input());
  calc.answer(std::string(997, 'a') + "xyz");
  EXPECT_EQ(calc.display(), "1000xyz");
}

TEST(Console, EnterWithNoReadWaitingKeepsTheTypedText) {
  Folder folder;
  Tovalin6 calc;
  calc.answer("early");
  EXPECT_EQ(calc.new_console_lines(), Lines{});
  calc.press("P2");
  ASSERT_TRUE(calc.waiting_for_input());
  calc.answer("early");
  EXPECT_EQ(calc.display(), "EARLY");
}

struct Bracketing {
  const char* keys;
  int runs;  // each bracketed by a start and an end notice
};

class NoticesBracketEveryRun : public testing::TestWithParam<Bracketing> {};

TEST_P(NoticesBracketEveryRun, AndNothingElse) {
  Folder folder;
  Tovalin6 calc;
  calc.press(GetParam().keys);
  Lines notices;
  for (const std::string& line : calc.new_console_lines())
    if (line.starts_with("---")) notices.push_back(line);
  Lines expected;
  for (int i = 0; i < GetParam().runs; ++i) {
    expected.push_back(start_notice());
    expected.push_back(std::string(end_notice));
  }
  EXPECT_EQ(notices, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, NoticesBracketEveryRun,
                         testing::Values(Bracketing{"2 + 3 =", 1},    // one operator run
                                         Bracketing{"P3", 1},         // a failing macro (1 / 0)
                                         Bracketing{"5 P4", 1},       // SET's nested number check adds none
                                         Bracketing{"1 2 P", 0},      // the precision key's number check
                                         Bracketing{"M+ 0 1 MR 0 1", 2},
                                         Bracketing{"P5 P6 P7 P8 H", 0}));
// clang-format on

TEST(Console, ErrorsOfAFailingRunShowInTheConsole) {
  Folder folder;
  Tovalin6 calc;
  calc.press("P3");
  const Lines lines = calc.new_console_lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), start_notice());
  EXPECT_EQ(lines.back(), end_notice);
  EXPECT_NE(lines[2].find("Error 42"), std::string::npos) << testing::PrintToString(lines);
}

TEST(Console, KeysWithoutActionDoNothingAndSoundNothing) {
  Folder folder;
  Tovalin6 calc;
  EXPECT_EQ(calc.press("4 P5 P6 P7 P8 H 2"), "4 4 4 4 4 4 42");
  const int before = pm::alarm_count();
  pm::click(calc.control("P5"), 2);  // no macro to edit
  calc.settle();
  EXPECT_EQ(pm::alarm_count(), before);
  EXPECT_EQ(calc.display(), "42");
  EXPECT_EQ(calc.new_console_lines(), Lines{});
}

TEST(Console, TheHistoryKeepsTheNewestLines) {
  Folder folder;
  folder.write("PROGRAM1.CAL", "do i = 1 to 2100\nsay 'line' i\nend\nreturn 1\n");
  Tovalin6 calc;
  calc.press("P1");
  const Lines lines = calc.console_lines();
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_EQ(lines.front(), "line 102");  // 2100 lines and two notices: the oldest 102 went
  EXPECT_EQ(lines[1998], "line 2100");
  EXPECT_EQ(lines.back(), end_notice);
}

}  // namespace
}  // namespace console_test
