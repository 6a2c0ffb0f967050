// The Example: lines of a macro's header: what is one, what is not, and that
// every shipped macro carries at least two well-formed ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/examples.h"
#include "tests/support/file_text.h"

namespace {

using shell::parse_examples;

// Puts one blank between words, so a key list can be compared as a single string whatever spacing
// the source had.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

TEST(Examples, HeaderLinesAreParsedIntoKeysAndDisplay) {
  // Seven lines give three examples. The first line has no Example: label, the sixth is code after
  // the header, and the seventh is a later comment. The label's case, a leading star and extra
  // blanks or tabs don't matter.
  const auto examples = parse_examples(
      "/* Adds: 2 + 3 = shows 5.\n"
      " * Example: 2 + 3 = 5\n"
      " *   example:   1 . 5   x 4 =\t6.0  \n"
      "Example: MR 0 7 0\n"
      " */\n"
      "say 'Example: 9 9'\n"
      "/* Example: 1 1 */\n");
  ASSERT_EQ(examples.size(), 3u);
  EXPECT_EQ(joined(examples[0].keys), "2 + 3 =");
  EXPECT_EQ(examples[0].display, "5");
  EXPECT_EQ(examples[0].line, 2);
  EXPECT_EQ(examples[0].text, "2 + 3 = 5");
  EXPECT_EQ(joined(examples[1].keys), "1 . 5 x 4 =");
  EXPECT_EQ(examples[1].display, "6.0");
  // The last word is the expected display and those before it are the keys, so MR 0 7 0 means keys
  // MR 0 7 showing 0.
  EXPECT_EQ(joined(examples[2].keys), "MR 0 7");
  EXPECT_EQ(examples[2].line, 4);
  for (const auto& e : examples) EXPECT_EQ(e.malformed, "") << e.text;
}

TEST(Examples, MalformedLinesAreNamedNotDropped) {
  struct Case {
    const char* line;
    const char* why;
  };
  // A lone 5 counts as the display, which leaves no key. In the third case 12 would have to be
  // written as the two keys 1 and 2.
  const Case cases[] = {
      {"Example:", "at least one key"},
      {"Example: 5", "at least one key"},
      {"Example: 12 + 3 = 15", "'12' is not one key"},
  };
  for (const Case& c : cases) {
    const auto examples = parse_examples(std::string("/* Header\n * ") + c.line + "\n */\n");
    ASSERT_EQ(examples.size(), 1u) << c.line;
    EXPECT_NE(examples[0].malformed.find(c.why), std::string::npos) << c.line << ": " << examples[0].malformed;
  }
}

TEST(Examples, NoHeaderNoExamples) {
  EXPECT_TRUE(parse_examples("").empty());
  // A comment that follows code is not a header, even on the first line.
  EXPECT_TRUE(parse_examples("return 1 /* Example: 1 1 */").empty());
  EXPECT_TRUE(parse_examples("/* unterminated\n Example: 1 + 1 = 2").size() == 1);
  // The length 19 is needed to carry the text past its NUL; without it the string would end after
  // the opening two characters.
  EXPECT_TRUE(parse_examples(std::string("/*\0 Example: 1 P1 1", 19)).empty());  // a NUL is no blank
}

TEST(Examples, EveryShippedMacroHasTwoWellFormed) {
  int files = 0;
  // The default set's files and each key set's (macros/sets/NAME/).
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TOVALIN_SOURCE_DIR "/macros")) {
    if (!entry.is_regular_file()) continue;
    const auto examples = parse_examples(test_support::file_text(entry.path()));
    // Not an ASSERT, so one faulty macro doesn't hide those after it. That is why the list may be
    // empty below and front() needs its guard.
    EXPECT_GE(examples.size(), 2u) << entry.path();
    for (const auto& e : examples) EXPECT_EQ(e.malformed, "") << entry.path() << ": " << e.text;
    // Right after the header's first line, where the reader meets them.
    if (!examples.empty()) {
      EXPECT_EQ(examples.front().line, 2) << entry.path();
    }
    ++files;
  }
  // An exact count, so a directory with too few files can't pass unnoticed. Every regular file
  // under macros counts, whatever its extension, so adding or removing one means changing this
  // sum.
  EXPECT_EQ(files, 19 + 8);
}

}  // namespace
