// tovalin6 through the key driver: console lines are printed as they appear,
// between the key lines, and console reads take the lines of standard input,
// an empty one once it has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/console/support.h"
#include "tests/support/state_home.h"

namespace console_test {
namespace {

namespace fs = std::filesystem;

// Runs the driver in the current folder with `input` as its standard input.
std::string drive(const std::string& keys, const std::string& input) {
  const char* driver = std::getenv("TOVALIN_KEYS");
  if (driver == nullptr) driver = TOVALIN_BINARY_DIR "/tovalin-keys";
  std::ofstream("input.txt") << input;
  const std::string command = test_support::fresh_state_setting() + " " + driver + " tovalin6 " + keys +
                              " <input.txt >output.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in("output.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KeyDriver, PrintsConsoleLinesAndAnswersReadsFromStandardInput) {
  Folder folder;
  folder.write("PROGRAM2.CAL", "say 'name?'\npull a\npull b\nsay 'got' a '/' b\nreturn a\n");
  EXPECT_EQ(drive("7 P1 P2", "alpha\n"),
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
  const std::string out = drive("'Trace Off' P1 'Trace On' P1", "\ntrace off\n");
  EXPECT_NE(out.find("Trace Off\t0\tok\n"), std::string::npos) << out;
  EXPECT_NE(out.find("console\t     1 *-* a = 2\n"), std::string::npos) << out;
  // The second run, after the switch went off again, is not traced.
  const std::size_t second = out.find("Trace On\t6\tok\n");
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.substr(second), "Trace On\t6\tok\nP1\t6\tok\n");
}

}  // namespace
}  // namespace console_test
