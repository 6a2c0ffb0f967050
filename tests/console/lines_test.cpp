// The pieces under the console, alone: what a macro's text becomes as display
// lines, and the traced copy of a source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rexx/trace.h"
#include "platform/rexxio/lines.h"
#include "platform/rexxio/rexxio.h"

namespace {

using Lines = std::vector<std::string>;

struct Split {
  std::string text;
  Lines lines;
};

TEST(DisplayLines, OneLinePerLineOfPlainCharacters) {
  const Split cases[] = {
      {"", {""}},
      {"plain", {"plain"}},
      {"a\nb", {"a", "b"}},
      {"a\n", {"a", ""}},
      {"dos\r\nends\r\n", {"dos", "ends", ""}},
      {std::string("nul\0bell\a tab\t", 14), {"nul?bell? tab\t"}},
      {"\x1b[31mred", {"?[31mred"}},
  };
  for (const Split& c : cases) EXPECT_EQ(rexxio::detail::display_lines(c.text), c.lines) << c.text;
}

TEST(DisplayLines, ALongLineIsCutAndMarked) {
  const std::string longest(rexxio::max_line_length, 'x');
  EXPECT_EQ(rexxio::detail::display_lines(longest), Lines{longest});
  EXPECT_EQ(rexxio::detail::display_lines(longest + "yz"), Lines{longest + rexxio::cut_mark});
}

// A flood keeps only its end: the last lines, made as all of them would be.
TEST(DisplayLines, TheLastOnesOnly) {
  // clang-format off
  const Split cases[] = {
      {"", {""}},
      {"a\nb\nc", {"b", "c"}},
      {"a\nb\n", {"b", ""}},
      {"one", {"one"}},
      {"a\r\nb\x01", {"a", "b?"}},
  };
  // clang-format on
  for (const Split& c : cases) EXPECT_EQ(rexxio::detail::last_display_lines(c.text, 2), c.lines) << c.text;
  EXPECT_EQ(rexxio::detail::last_display_lines("a\nb", 0), Lines{});
}

TEST(TracedSource, TheTraceClauseGoesInFrontWithoutMovingALine) {
  const std::pair<std::string, std::string> cases[] = {
      {"say 1\nreturn 2\n", "Trace ?R;say 1\nreturn 2\n"},
      {"/* comment */\nsay 1", "Trace ?R;/* comment */\nsay 1"},
      {"#!/usr/bin/regina\nsay 1\n", "#!/usr/bin/regina\nTrace ?R;say 1\n"},
  };
  for (const auto& [source, traced] : cases) EXPECT_EQ(rexx::trace::traced_source(source), traced);
}

}  // namespace
