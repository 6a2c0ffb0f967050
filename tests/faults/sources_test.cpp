// Macro sources that crash the interpreter (found by fuzzing the image
// loading): a line-continuing comma with no clause to continue. The REXX
// layer must keep each from the interpreter, so that it loads and runs as a
// macro without a value; if one reached it, this test process would crash.
#include <gtest/gtest.h>

#include <string>

#include "platform/rexx/rexx.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

using namespace os2;

// clang-format off
const std::string continuing_commas[] = {
    ",", " , ", ",\n", "\t,", ",\r\n", ";,", ",\n;", ",\n\n", ",\n,\n", " ,\n ,", ",\f", ", -- x",
    ", /* c */", "/* c */ ,", "/* a */ , /* b */ \n ; \n", "#!/x\n,", ",\x1a",
};
// clang-format on

TEST(Sources, ACommaContinuingNothingNeverReachesTheInterpreter) {
  for (const std::string& text : continuing_commas) {
    std::string copy = text;
    RXSTRING pair[2] = {{copy.size(), copy.data()}, {0, nullptr}};
    EXPECT_EQ(tokenize_macro("COMMA", pair), 0u) << testing::PrintToString(text);
    char buffer[8];
    RXSTRING result{sizeof buffer, buffer};
    SHORT return_code = 1;
    EXPECT_EQ(RexxStart(0, nullptr, "COMMA", pair, nullptr, RXFUNCTION, nullptr, &return_code, &result), 0u)
        << testing::PrintToString(text);
    EXPECT_EQ(result.strptr, nullptr) << testing::PrintToString(text);
    if (pair[1].strptr != nullptr) RexxFreeMemory(pair[1].strptr);
  }
}

TEST(Sources, CommasThatContinueAClauseStillRun) {
  std::string text = "return 1 +,\n 2\n";
  RXSTRING pair[2] = {{text.size(), text.data()}, {0, nullptr}};
  char buffer[8];
  RXSTRING result{sizeof buffer, buffer};
  SHORT return_code = 0;
  ASSERT_EQ(RexxStart(0, nullptr, "COMMA", pair, nullptr, RXFUNCTION, nullptr, &return_code, &result), 0u);
  EXPECT_EQ(std::string(result.strptr, result.strlength), "3");
  if (pair[1].strptr != nullptr) RexxFreeMemory(pair[1].strptr);
}

TEST(Sources, AMacroOfACommaAnswersErrorAndTheProgramGoesOn) {
  Folder folder;
  folder.write("PLUS.CAL", ",\n");
  const Driven run = drive(folder, "2 + 3 = 4 - 1 =");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, "0 2 2 3 Error 4 4 1 3");
}

}  // namespace
}  // namespace faults
