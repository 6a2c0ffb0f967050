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
