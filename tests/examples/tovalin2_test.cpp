// tovalin2 has no --check: its two programs' examples are run here, each in
// a fresh key driver over a copy of the shipped files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/examples.h"
#include "tests/support/key_driver.h"
#include "tests/support/work_folder.h"

namespace {

using test_support::WorkFolder;

TEST(Tovalin2Examples, EachShowsWhatItSays) {
  WorkFolder folder("tvl-examples", WorkFolder::Place::aside);
  folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".TVL");
  for (const char* name : {"PROGRAM1.TVL", "PROGRAM2.TVL"}) {
    const auto examples = shell::parse_examples(folder.read(name));
    ASSERT_GE(examples.size(), 2u) << name;
    for (const auto& e : examples) {
      const auto run = test_support::run_key_driver(folder.path(), "tovalin2", e.keys);
      ASSERT_EQ(run.status, 0) << e.text;
      ASSERT_FALSE(run.lines.empty()) << e.text;
      EXPECT_EQ(run.lines.back().display, e.display) << name << ": " << e.text;
    }
  }
}

}  // namespace
