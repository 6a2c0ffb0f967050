// Odd files where the state file would be: a FIFO, a symbolic link, a
// folder. The program starts without waiting, follows no link, says once
// what it refused, and the keys work. (The log's are tests/log's.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/state/support.h"

namespace state_test {
namespace {

enum class Odd { fifo, symlink, folder };

struct OddFile {
  const char* name;
  const char* suffix;
  Odd odd;
  const char* said;  // in the one line on standard error
};

void PrintTo(const OddFile& o, std::ostream* out) { *out << o.name; }

// clang-format off
const OddFile odd_files[] = {
    {"a FIFO for the state", ".state", Odd::fifo, "(not a file); this run keeps nothing"},
    {"a link for the state", ".state", Odd::symlink, "(a symbolic link, not a file); this run keeps nothing"},
    {"a folder for the state", ".state", Odd::folder, "(not a file); this run keeps nothing"},
};
// clang-format on

class OddFiles : public testing::TestWithParam<OddFile> {};

TEST_P(OddFiles, AreRefusedOnceAndTheKeysWork) {
  const OddFile& o = GetParam();
  Place place;
  fs::create_directories(place.state_home() / "tovalin");
  const fs::path at = place.state_home() / "tovalin" / (std::string("tovalin4") + o.suffix);
  const fs::path target = place.state_home() / "elsewhere";
  const std::string kept = "the link's target, which stays as it is\n";
  switch (o.odd) {
    case Odd::fifo: ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); break;
    case Odd::symlink:
      std::ofstream(target) << kept;
      fs::create_symlink(target, at);
      break;
    case Odd::folder: fs::create_directory(at); break;
  }
  const Driven run = drive(place, "tovalin4", "5 MS 0 8 MR 0 8");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.displays.back(), "5");
  int said = 0;
  for (const std::string& line : run.errors) said += line.find(o.said) != std::string::npos;
  EXPECT_EQ(said, 1) << testing::PrintToString(run.errors);
  if (o.odd == Odd::symlink) {
    EXPECT_EQ(Place::read(target), kept);
  }
}

INSTANTIATE_TEST_SUITE_P(State, OddFiles, testing::ValuesIn(odd_files));

}  // namespace
}  // namespace state_test
