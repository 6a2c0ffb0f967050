// Key sets through the key driver: the shipped sets against outside
// references (reference.py: mpmath, Python's fractions and decimal), a set
// laid over the default one, how a set is chosen and kept, what an unknown
// one gives, labels, and the Set key.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "macro/state_format.h"
#include "tests/support/key_driver.h"
#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::DriverOptions;
using test_support::run_key_driver;
using test_support::WorkFolder;

// What a command prints, and its exit status.
std::pair<std::string, int> run(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void check_against_reference(const char* kind) {
  const auto [faults, status] = run(std::string("TOVALIN_KEYS='") + test_support::key_driver() +
                                    "' /usr/bin/python3 " TOVALIN_SOURCE_DIR "/tests/sets/reference.py " + kind);
  EXPECT_EQ(status, 0) << faults;
  EXPECT_EQ(faults, "");
}

TEST(Shipped, ScientificKeysAreCorrectlyRoundedAgainstMpmath) { check_against_reference("scientific"); }

TEST(Shipped, StatisticsKeysAgreeWithExactFractions) { check_against_reference("statistics"); }

// Every example in the headers of the shipped sets' macros ("Example: 1 P1
// 0.841470985": the keys, then what the display shows) holds in its set, and
// every macro has at least two, a label and a first line.
TEST(Shipped, EverySetMacroHasExamplesThatHold) {
  int sets = 0;
  for (const auto& set : fs::directory_iterator(TOVALIN_SOURCE_DIR "/macros/sets")) {
    ++sets;
    for (const auto& file : fs::directory_iterator(set.path())) {
      const std::string name = set.path().filename().string() + "/" + file.path().filename().string();
      std::ifstream in(file.path());
      int examples = 0;
      bool label = false;
      for (std::string line; std::getline(in, line) && line != " */";) {
        label = label || line.starts_with(" * Label: ");
        if (!line.starts_with(" * Example: ")) continue;
        ++examples;
        std::vector<std::string> words;
        std::istringstream split(line.substr(std::string(" * Example: ").size()));
        for (std::string word; split >> word;) words.push_back(word);
        const std::string wanted = words.back();
        words.pop_back();
        WorkFolder folder("tovalin-examples", WorkFolder::Place::aside);
        DriverOptions options;
        options.settings = {"TOVALIN_SET=" + set.path().filename().string(), "TOVALIN_STATE=off"};
        const auto run = run_key_driver(folder.path(), "tovalin4", words, options);
        ASSERT_FALSE(run.lines.empty()) << name << ": " << line << "\n" << run.output;
        EXPECT_EQ(run.lines.back().display, wanted) << name << ": " << line;
      }
      EXPECT_GE(examples, 2) << name;
      EXPECT_TRUE(label) << name;
    }
  }
  EXPECT_EQ(sets, 2);
}

// A macro folder as the user's: the shipped files, and a set "one" that
// holds a single file, a PLUS.CAL that subtracts and names its key.
class Folder : public ::testing::Test {
 protected:
  Folder() {
    folder_.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
    fs::create_directories(folder_ / "sets/one");
    folder_.write("sets/one/PLUS.CAL",
                  "/* Subtracts, in the set one.\n * Label: less\n */\nparse arg a, b\nreturn a - b\n");
  }
  test_support::DriverRun keys(const std::string& keys, std::vector<std::string> settings = {},
                               std::vector<std::string> words = {}) {
    DriverOptions options;
    options.settings = std::move(settings);
    std::vector<std::string> all = std::move(words);
    std::string word;
    for (char c : keys + " ") {
      if (c != ' ') word += c;
      else if (!word.empty()) all.push_back(std::exchange(word, {}));
    }
    return run_key_driver(folder_.path(), "tovalin4", all, options);
  }
  WorkFolder folder_{"tovalin-sets", WorkFolder::Place::aside};
};

TEST_F(Folder, ASetOfOneFileReplacesThatFileAndLeavesTheRest) {
  const auto run = keys("2 + 3 = C 4 P1", {"TOVALIN_SET=one", "TOVALIN_STATE=off"});
  EXPECT_EQ(run.displays(), "0 2 2 3 -1 0 4 2") << run.output;
  EXPECT_TRUE(run.errors.empty()) << run.output;
  // The key shows the set's label, and the driver finds it by either.
  EXPECT_EQ(keys("7 less 2 =", {"TOVALIN_SET=one", "TOVALIN_STATE=off"}).displays(), "0 7 7 2 5");
}

TEST_F(Folder, AnUnknownSetIsSaidWithTheKnownOnesAndTheDefaultIsUsed) {
  for (const std::string name : {"nope", "../one", ".hidden"}) {
    const auto run = keys("2 + 3 =", {"TOVALIN_SET=" + name, "TOVALIN_STATE=off"});
    EXPECT_EQ(run.displays(), "0 2 2 3 5") << name;
    ASSERT_EQ(run.errors.size(), 1u) << run.output;
    EXPECT_NE(run.errors[0].find("'" + name + "'"), std::string::npos) << run.errors[0];
    EXPECT_NE(run.errors[0].find("(known sets: default, one); the default set is used"), std::string::npos)
        << run.errors[0];
  }
}

TEST_F(Folder, TheSetOptionGoesBeforeTheEnvironmentAndTheChoiceIsKept) {
  // One state folder for the four runs.
  const std::string state = "XDG_STATE_HOME=" + (folder_ / "state").string();
  EXPECT_EQ(keys("2 + 3 =", {state, "TOVALIN_SET=default"}, {"--set", "one"}).displays(), "0 2 2 3 -1");
  EXPECT_EQ(keys("2 + 3 =", {state}).displays(), "0 2 2 3 -1") << "the state file keeps the set";
  EXPECT_NE(folder_.read("state/tovalin/tovalin4.state").find("\nset one\n"), std::string::npos);
  EXPECT_EQ(keys("2 + 3 =", {state}, {"--set", "default"}).displays(), "0 2 2 3 5");
  EXPECT_EQ(keys("2 + 3 =", {state}).displays(), "0 2 2 3 5");
  // The environment chooses for its run only; the Set key's choice is kept.
  EXPECT_EQ(keys("2 + 3 = 4 MS 0 1", {state, "TOVALIN_SET=one"}).displays(), "0 2 2 3 -1 4 4 4 4");
  EXPECT_EQ(keys("2 + 3 =", {state}).displays(), "0 2 2 3 5");
  EXPECT_EQ(keys("Set", {state}).displays(), "0 0");
  EXPECT_EQ(keys("2 + 3 =", {state}).displays(), "0 2 2 3 -1");
}

TEST_F(Folder, TheSetKeyGoesOnToTheNextSetAndBack) {
  const auto run = keys("2 + 3 = Set 2 + 3 = Set 2 + 3 =", {"TOVALIN_STATE=off"});
  EXPECT_EQ(run.displays(), "0 2 2 3 5 5 2 2 3 -1 -1 2 2 3 5") << run.output;
}

TEST_F(Folder, TheSetKeySoundsTheAlarmWhenThereIsNoOtherSet) {
  fs::remove_all(folder_ / "sets");
  EXPECT_EQ(keys("2 Set", {"TOVALIN_STATE=off"}).displays(), "0 2 2!");
}

TEST_F(Folder, ALabelLongerThanAKeyShowsIsSaidAndTheKeyKeepsItsOwn) {
  folder_.write("sets/one/PROGRAM1.CAL", "/* Too long a name.\n * Label: sinus\n */\nreturn 1\n");
  const auto run = keys("P1", {"TOVALIN_SET=one", "TOVALIN_STATE=off"});
  EXPECT_EQ(run.displays(), "0 1");
  ASSERT_EQ(run.errors.size(), 1u) << run.output;
  EXPECT_NE(run.errors[0].find("sets/one/PROGRAM1.CAL: the label 'sinus' is not one word of at most 4"),
            std::string::npos)
      << run.errors[0];
}

TEST_F(Folder, TheProgramListsTheSets) {
  fs::create_directories(folder_ / "sets/two");
  fs::create_directories(folder_ / "sets/bad name");
  const auto [out, status] =
      run("cd '" + folder_.path().string() + "' && " TOVALIN_BINARY_DIR "/tovalin4 --sets");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "default\none\ntwo\n");
}

// --check DIR of a set's folder runs the examples of the files it holds, laid
// over the macros of the folder it lies in.
TEST_F(Folder, CheckTakesASetsFolderLaidOverItsMacroFolder) {
  fs::create_directories(folder_ / "sets/scientific");
  for (const char* name : {"PROGRAM1.CAL", "PROGRAM2.CAL", "PROGRAM3.CAL", "PROGRAM4.CAL"})
    fs::copy_file(fs::path(TOVALIN_SOURCE_DIR "/macros/sets/scientific") / name, folder_ / "sets/scientific" / name);
  const auto [out, status] = run("TOVALIN_STATE=off '" + std::string(test_support::key_driver()) +
                                 "' tovalin4 --check '" + (folder_ / "sets/scientific").string() + "'");
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\n4 passed, 0 failed\n"), std::string::npos) << out;
}

TEST(StateFile, KeepsTheSetOnALineOfItsOwn) {
  macro::SavedState saved;
  EXPECT_EQ(macro::format_state(saved).find("\nset "), std::string::npos) << "the default set is not written";
  saved.key_set = "scientific";
  const std::string text = macro::format_state(saved);
  EXPECT_NE(text.find("\nset scientific\nend\n"), std::string::npos) << text;
  const macro::ParsedState parsed = macro::parse_state(text);
  EXPECT_EQ(parsed.damage, "");
  EXPECT_EQ(parsed.saved.key_set, "scientific");
  EXPECT_NE(macro::parse_state("tovalin-state 1\nset ../x\nend\n").damage, "");
}

}  // namespace
