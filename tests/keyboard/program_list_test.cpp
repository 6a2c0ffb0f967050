// The scripts name the four calculators in lists of their own; each list of
// three or more names must be the table's (programs/programs.h), in its order.
// Two names together ("tovalin4 tovalin6") are a choice among them, not the list.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "programs/programs.h"
#include "tests/support/file_text.h"

namespace {

std::string read(const std::string& relative) {
  return test_support::file_text(std::string(TOVALIN_SOURCE_DIR) + "/" + relative);
}

std::vector<std::string> names_in(const std::string& run) {
  static const std::regex name("tovalin[0-9]*");
  std::vector<std::string> names;
  for (std::sregex_iterator it(run.begin(), run.end(), name), end; it != end; ++it)
    names.push_back(it->str());
  return names;
}

TEST(ProgramList, TheScriptsListTheTablesPrograms) {
  std::vector<std::string> table;
  for (const shell::Program* program : programs::all()) table.emplace_back(program->name);
  // "tovalin tovalin2 ...", "tovalin|tovalin2|...", "tovalin, tovalin2, ... or tovalin6"
  static const std::regex list("tovalin[0-9]*((, | or | and |\\||[ ]+)tovalin[0-9]*)+");
  for (const char* file : {"dev", "CMakeLists.txt", "desktop/launch", "tests/install/install.sh",
                           "tests/install/package.sh", "tests/e2e/title.sh"}) {
    SCOPED_TRACE(file);
    const std::string text = read(file);
    ASSERT_FALSE(text.empty());
    int lists = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), list), end; it != end; ++it) {
      const std::vector<std::string> names = names_in(it->str());
      if (names.size() < 3) continue;
      ++lists;
      EXPECT_EQ(names, table) << it->str();
    }
    EXPECT_GT(lists, 0) << "no list of the programs";
  }
}

}  // namespace
