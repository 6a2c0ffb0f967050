// The program keys of tovalin2 through the real interpreter: fixture programs
// of the test's own in a temporary folder, then the shipped macros/ programs
// against what their header comments promise.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "integer/programs.h"
#include "shell/tell.h"
#include "tests/integer/drive.h"
#include "tests/integer/folder.h"
#include "tests/support/file_text.h"

namespace {

using integer_test::Folder;
using integer_test::press_keys;

// Logs each call as "NAME ARG(1)|ARG(2) ARG()" and answers ARG(1)||ARG(2),
// so that the display shows what the program was given.
std::string echo(const std::string& name) {
  // With the arguments 5 and 3 the logged line is "P1 5|3 2": the last number is arg(), so an
  // empty second argument that was still passed shows as "P1 5| 2". The second lineout has no text
  // and closes the log, so that the test can read it afterwards.
  return "parse arg a, b\n"
         "call lineout 'calls.log', '" +
         name +
         "' a || '|' || b arg()\n"
         "call lineout 'calls.log'\n"
         "return a || b\n";
}

// The text lands inside a single-quoted REXX literal, so it must hold no single quote of its own.
std::string answer(const std::string& text) { return "return '" + text + "'\n"; }

// One row: the keys, and the display after each of them in the same order, both separated by
// blanks. "5 P1 3 Enter" gives the four displays "5 5 3 53"; a '!' after a display marks a refused
// key, and the number before it is the accumulator as it was.
struct Case {
  const char* what;
  // A missing file and an empty one are different cases: nullopt writes nothing, while "" writes a
  // file of no bytes.
  std::optional<std::string> program1;  // PROGRAM1.TVL; none: the file is missing
  const char* keys;
  const char* displays;
  std::vector<std::string> calls;
};

// clang-format off
const Case runs[] = {
    {"runs once, at the next operator key", echo("P1"), "5 P1 3 Enter", "5 5 3 53", {"P1 5|3 2"}},
    {"no digits: an empty second argument", echo("P1"), "5 P1 P1 7 Enter", "5 5 5 7 57",
     {"P1 5| 2", "P1 5|7 2"}},
    {"digits arrive as typed", echo("P1"), "5 P1 0 0 7 Enter", "5 5 0 00 007 5007", {"P1 5|007 2"}},
    {"C drops a pending program key", echo("P1"), "5 P1 3 C Enter", "5 5 3 0 0", {}},
    {"P2 after a pending +", echo("P1"), "2 + 3 P2 Enter", "2 2 3 5 5", {"P2 5| 2"}},
    {"a negative accumulator keeps its sign", echo("P1"), "0 - 5 Enter P1 3 Enter", "0 0 5 -5 -5 3 -53",
     {"P1 -5|3 2"}},
    {"an empty result is 0", answer(""), "5 P1 3 Enter", "5 5 3 0", {}},
    {"a blank before the sign", answer(" -42"), "5 P1 3 Enter", "5 5 3 -42", {}},
    {"the whole number at the start", answer("12.75"), "5 P1 3 Enter", "5 5 3 12", {}},
    {"no number at the start is 0", answer("abc"), "5 P1 3 Enter", "5 5 3 0", {}},
    {"the upper limit fits", answer("2147483647"), "5 P1 Enter", "5 5 2147483647", {}},
    {"the lower limit fits", answer("-2147483648"), "5 P1 Enter", "5 5 -2147483648", {}},
    {"too large is refused", answer("99999999999"), "5 P1 3 Enter", "5 5 3 5!", {}},
    {"one past the upper limit is refused", answer("2147483648"), "5 P1 Enter", "5 5 5!", {}},
    {"one past the lower limit is refused", answer("-2147483649"), "5 P1 Enter", "5 5 5!", {}},
    {"leading digits beyond 32 bits are refused", answer("12345678901.5"), "5 P1 Enter", "5 5 5!", {}},
    {"a number REXX computed too large is refused", "numeric digits 20\nreturn 99999 * 99999\n", "5 P1 Enter", "5 5 5!", {}},
    {"19 characters fit", answer("0000000000000000042"), "5 P1 Enter", "5 5 42", {}},
    {"19 digits beyond 32 bits are refused", answer("1234567890123456789"), "5 P1 Enter", "5 5 5!", {}},
    {"a result too large leaves the key pending", answer("99999999999"), "5 P1 Enter + 1 Enter",
     "5 5 5! 5 1 6", {}},
    {"20 characters are refused", "return copies(7, 20)\n", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"25 characters are refused", "return copies(7, 25)\n", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"a missing file is refused", std::nullopt, "5 P1 3 Enter", "5 5 3 5!", {}},
    {"a syntax error is refused", "return (\n", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"an error while running is refused", "return 1/0\n", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"EXIT without a value is refused", "exit\n", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"RETURN without a value is refused", "return\n", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"an empty file is refused", "", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"a file of only a comment is refused", "/* nothing */\n", "5 P1 3 Enter", "5 5 3 5!", {}},
    {"after a refusal the key is pending", std::nullopt, "5 P1 3 Enter + 1 Enter", "5 5 3 5! 5 1 6", {}},
    {"a refused program key is pending", "exit\n", "5 P1 3 P1 2 +", "5 5 3 5! 2 5!", {}},
};
// clang-format on

TEST(ProgramKeys, RunThroughTheInterpreter) {
  // The folder lives for one row only, so neither calls.log nor a PROGRAM1.TVL from one row can be
  // seen by the next.
  for (const Case& run : runs) {
    SCOPED_TRACE(run.what);
    Folder folder;
    if (run.program1) folder.write("PROGRAM1.TVL", *run.program1);
    folder.write("PROGRAM2.TVL", echo("P2"));
    EXPECT_EQ(press_keys(run.keys), run.displays) << "keys: " << run.keys;
    // A log that was never written reads as an empty list, which is what {} expects. For a program
    // made by echo this proves that it did not run; the other programs write no log, so there {}
    // says nothing about that.
    EXPECT_EQ(folder.lines("calls.log"), run.calls);
  }
}

// The one line a result beyond 32 bits gets on standard error names the
// program and what it returned, control characters written out.
TEST(ProgramKeys, ResultBeyond32BitsIsSaidInOneLine) {
  struct Said {
    const char* program2;
    const char* line;
  };
  // clang-format off
  const Said said[] = {
      {"return 99999999999\n", "tovalin2: PROGRAM2.TVL returned \"99999999999\", a number outside -2147483648 to 2147483647\n"},
      {"return ' -12345678901' || '0a'x || 'x'\n",
       "tovalin2: PROGRAM2.TVL returned \" -12345678901\\x0Ax\", a number outside -2147483648 to 2147483647\n"},
  };
  // clang-format on
  shell::speak_as(integer::tovalin2_program.name);  // as its start would: the engine is driven alone
  for (const Said& s : said) {
    Folder folder;
    folder.write("PROGRAM2.TVL", s.program2);
    testing::internal::CaptureStderr();
    const std::string shown = press_keys("7 P2 Enter");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "7 7 7!") << s.program2;
    EXPECT_EQ(errors, s.line);
  }
}

// The shipped programs, copied as they are (or with the one change their
// header suggests) into a folder of their own.
class Shipped : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"PROGRAM1.TVL", "PROGRAM2.TVL"})
      folder.write(name, test_support::file_text(std::filesystem::path(TOVALIN_SOURCE_DIR) / "macros" / name));
  }
  // Rewrites `from` into `to` in a shipped program, as its header tells a user.
  void change(const char* name, const std::string& from, const std::string& to) {
    std::string text = test_support::file_text(folder.path() / name);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    folder.write(name, text.replace(at, from.size(), to));
  }
  static std::string last_display(const char* keys) {
    const std::string shown = press_keys(keys);
    return shown.substr(shown.rfind(' ') + 1);
  }
  Folder folder;
};

struct Promise {
  const char* keys;
  const char* display;
};

// The rows sit on both sides of the 32-bit limits. 46340 squared is 2147395600 and fits. 2 to the
// 31st is 2147483648, one too many, while -2 to the 31st is exactly the lower limit. With the
// power 99999999, 1 stays 1 and -1 stays -1 because the power is odd, but 2 is refused. Negative
// numbers are made by subtracting from 0.
TEST_F(Shipped, Program1RaisesToAPower) {
  // clang-format off
  const Promise promises[] = {
      {"2 P1 1 0 Enter", "1024"},
      {"3 P1 Enter", "9"},                         // no power typed: the square
      {"0 - 2 Enter P1 3 Enter", "-8"},
      {"7 P1 0 Enter", "1"},
      {"0 P1 5 Enter", "0"},
      {"4 6 3 4 0 P1 Enter", "2147395600"},
      {"4 6 3 4 1 P1 Enter", "46341!"},            // 2147488281 does not fit
      {"2 P1 3 1 Enter", "2!"},
      {"0 - 2 Enter P1 3 1 Enter", "-2147483648"},
      {"1 P1 9 9 9 9 9 9 9 9 Enter", "1"},
      {"0 - 1 Enter P1 9 9 9 9 9 9 9 9 Enter", "-1"},
      {"2 P1 9 9 9 9 9 9 9 9 Enter", "2!"},
  };
  // clang-format on
  for (const Promise& p : promises) EXPECT_EQ(last_display(p.keys), p.display) << "keys: " << p.keys;
}

// No power is typed, so the default alone decides: 3 cubed is 27, where the unchanged program
// gives 9.
TEST_F(Shipped, Program1DefaultPowerCanBeChanged) {
  change("PROGRAM1.TVL", "default_power = 2", "default_power = 3");
  EXPECT_EQ(last_display("3 P1 Enter"), "27");
}

// The remainder takes the sign of the accumulator: -17 is -3 x 5 - 2, so the answer is -2. A
// divisor larger than the number gives the number back, as 10 does with 12. The lower limit is
// reached by multiplying, -65536 x 32768, because it has more digits than an entry takes.
TEST_F(Shipped, Program2GivesTheRemainder) {
  // clang-format off
  const Promise promises[] = {
      {"1 7 / 5 Enter", "3"},
      {"1 7 P2 5 Enter", "2"},
      {"0 - 1 7 Enter P2 5 Enter", "-2"},
      {"1 0 P2 1 2 Enter", "10"},
      {"1 7 P2 Enter", "17!"},                     // nothing to divide by
      {"1 7 P2 0 Enter", "17!"},
      {"0 - 6 5 5 3 6 x 3 2 7 6 8 Enter P2 7 Enter", "-2"},  // -2147483648 = -306783378 x 7 - 2
      {"1 7 P2 9 9 9 9 9 9 9 9 Enter", "17"},
  };
  // clang-format on
  for (const Promise& p : promises) EXPECT_EQ(last_display(p.keys), p.display) << "keys: " << p.keys;
}

// For -17 and 5 the remainder -2 becomes -2 + 5 = 3; for 17 it is 2 already and must stay so.
TEST_F(Shipped, Program2CanGiveTheRemainderThatIsNeverNegative) {
  change("PROGRAM2.TVL", "never_negative = 0", "never_negative = 1");
  EXPECT_EQ(last_display("0 - 1 7 Enter P2 5 Enter"), "3");
  EXPECT_EQ(last_display("1 7 P2 5 Enter"), "2");
}

}  // namespace
