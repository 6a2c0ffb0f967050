// A macro that writes more than the console keeps, in one go: the console
// takes its text in batches and keeps the last lines, in order, with the run
// notices where they belong, and the next run's lines after its own notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rexxio/rexxio.h"
#include "tests/console/support.h"

namespace console_test {
namespace {

using Lines = std::vector<std::string>;

TEST(Flood, TheConsoleKeepsTheLastLinesInOrderBetweenTheRunNotices) {
  Folder folder;
  folder.write("PROGRAM1.CAL", "parse arg n\ndo i = 1 to n; say 'line' i; end\nreturn 1000\n");
  Tovalin6 calc;
  calc.press("3 0 0 0 P1");  // more than the console keeps
  calc.press("P1");          // on its result: 1000 lines
  const Lines lines = calc.console_lines();
  ASSERT_EQ(lines.size(), rexxio::history_lines);
  // The second run whole, and the end of the first before it.
  const std::size_t second = lines.size() - 1000 - 2;
  EXPECT_EQ(lines[second - 2], "line 3000");
  EXPECT_EQ(lines[second - 1], end_notice);
  EXPECT_EQ(lines[second], start_notice());
  for (std::size_t i = 1; i <= 1000; ++i) ASSERT_EQ(lines[second + i], "line " + std::to_string(i)) << i;
  EXPECT_EQ(lines.back(), end_notice);
  EXPECT_EQ(lines.front(), "line " + std::to_string(3000 - (second - 2)));
}

}  // namespace
}  // namespace console_test
