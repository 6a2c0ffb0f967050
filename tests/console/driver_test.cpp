// tovalin6 through the key driver: console lines are printed as they appear,
// between the key lines, and console reads take the lines of standard input,
// an empty one once it has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/console/support.h"
#include "tests/support/key_driver.h"

namespace console_test {
namespace {

// Runs the driver in the current folder with `input` as its standard input;
// its output and its errors, in order.
std::string drive(const std::vector<std::string>& keys, const std::string& input) {
  test_support::DriverOptions options;
  options.input = input;
  options.errors_in_output = true;
  const test_support::DriverRun run =
      test_support::run_key_driver(std::filesystem::current_path(), "tovalin6", keys, options);
  EXPECT_EQ(run.status, 0);
  return run.output;
}

TEST(KeyDriver, PrintsConsoleLinesAndAnswersReadsFromStandardInput) {
  Folder folder;
  folder.write("PROGRAM2.CAL", "say 'name?'\npull a\npull b\nsay 'got' a '/' b\nreturn a\n");
  EXPECT_EQ(drive({"7", "P1", "P2"}, "alpha\n"),
            "(start)\t0\tok\n"
            "7\t7\tok\n"
            "console\tone\n"
            "console\ttwo\n"
            "P1\t7\tok\n"
            "console\tname?\n"
            "console\tgot ALPHA / \n"
            "P2\tALPHA\tok\n");
}

// What a macro's commands print, and the number check's SAY, PULL and
// error, appear in the console, not on the terminal (standard output and
// error, which the driver's output here holds too).
TEST(KeyDriver, CommandsAndTheNumberCheckSpeakInTheConsole) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* keys;
    const char* output;
  };
  const Case cases[] = {
      {"address system", "PROGRAM1.CAL", "address system 'echo out; echo err >&2'\nreturn 5\n", "P1",
       "(start)\t0\tok\nconsole\tout\nconsole\terr\nP1\t5\tok\n"},
      {"address command", "PROGRAM1.CAL", "address command 'echo out'\nreturn 5\n", "P1",
       "(start)\t0\tok\nconsole\tout\nP1\t5\tok\n"},
      // A command has ended for the macro once its output is in the console.
      {"a command, then SAY", "PROGRAM1.CAL", "address system 'echo out'\nsay 'after'\nreturn 5\n", "P1",
       "(start)\t0\tok\nconsole\tout\nconsole\tafter\nP1\t5\tok\n"},
      {"the number check's SAY and PULL", "DATATYPE.CAL",
       "parse arg text, kind\nsay 'check' text\npull answer\nsay 'got' answer\nreturn datatype(text, 'N')\n", "7 P",
       "(start)\t0\tok\n7\t7\tok\nconsole\tcheck 7\nconsole\tgot YES\nP\t0\tok\n"},
  };
  for (const Case& c : cases) {
    Folder folder;
    folder.write(c.file, c.text);
    std::vector<std::string> keys;
    for (std::string_view rest = c.keys; !rest.empty();) {
      const std::size_t blank = rest.find(' ');
      keys.emplace_back(rest.substr(0, blank));
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    EXPECT_EQ(drive(keys, "yes\n"), c.output) << c.name;
  }
}

// The number check's REXX error goes to the console as well.
TEST(KeyDriver, TheNumberChecksErrorIsInTheConsole) {
  Folder folder;
  folder.write("DATATYPE.CAL", "return 1 / 0\n");
  const std::string output = drive({"7", "P"}, "");
  EXPECT_NE(output.find("console\tError 42 running \"DATATYPE.CAL\""), std::string::npos) << output;
  EXPECT_EQ(output.find("\nError 42"), std::string::npos) << output;
}

TEST(KeyDriver, TracesWhileTheSwitchIsOn) {
  Folder folder;
  folder.write("PROGRAM1.CAL", "a = 2\nreturn a * 3\n");
  const std::string out = drive({"Trace Off", "P1", "Trace On", "P1"}, "\ntrace off\n");
  EXPECT_NE(out.find("Trace Off\t0\tok\n"), std::string::npos) << out;
  EXPECT_NE(out.find("console\t     1 *-* a = 2\n"), std::string::npos) << out;
  // The second run, after the switch went off again, is not traced.
  const std::size_t second = out.find("Trace On\t6\tok\n");
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.substr(second), "Trace On\t6\tok\nP1\t6\tok\n");
}

}  // namespace
}  // namespace console_test
