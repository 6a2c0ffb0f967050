// Tokenize once, run the image many times.
#include <atomic>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/rexx/rexx.h"

using namespace os2;

namespace {

// Counts macro runs through a registered function while one pair of source and image is kept
// across them, which shows when an image is made, used again or absent. pair[0] points at the
// source text and pair[1] at the image, which starts empty and is freed by the fixture. A test
// that assigns to source must set pair[0] again, since the assignment can move the text and change
// its length.
std::atomic<int> g_calls{0};

APIRET count_call(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  ++g_calls;
  result->strlength = 0;
  return 0;
}

class Image : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = 0;
    ASSERT_EQ(RexxRegisterFunctionExe("ImageCount", count_call), 0u);
  }
  void TearDown() override {
    RexxDeregisterFunction("ImageCount");
    // Null when the source did not parse or had no clause.
    if (pair[1].strptr != nullptr) DosFreeMem(pair[1].strptr);
  }
  std::string run() {
    char buffer[21];
    RXSTRING result{sizeof buffer, buffer};
    SHORT rc = 0;
    RexxStart(0, nullptr, "IMAGE.CAL", pair, nullptr, RXFUNCTION, nullptr, &rc, &result);
    return result.strptr ? std::string(result.strptr, result.strlength) : "(none)";
  }
  std::string source = "call ImageCount; return 'old'";
  // Must stay declared after source: members are initialized in that order, and the pair takes the
  // string's address and size.
  RXSTRING pair[2] = {{source.size(), source.data()}, {0, nullptr}};
};

TEST_F(Image, TheFirstRunMakesTheImageAndLaterRunsUseIt) {
  EXPECT_EQ(run(), "old");
  ASSERT_NE(pair[1].strptr, nullptr);
  ASSERT_GT(pair[1].strlength, 0u);
  const PCHAR image = pair[1].strptr;
  source = "call ImageCount; return 'new'";  // an old image runs the old code
  pair[0] = {source.size(), source.data()};
  EXPECT_EQ(run(), "old");
  EXPECT_EQ(pair[1].strptr, image);
  // The new source calls ImageCount too, so the count shows that both runs happened and the text
  // which code ran.
  EXPECT_EQ(g_calls, 2);
}

TEST_F(Image, TokenizingAloneRunsNothing) {
  g_calls = 0;
  EXPECT_EQ(tokenize_macro("IMAGE.CAL", pair), 0u);
  ASSERT_NE(pair[1].strptr, nullptr);
  EXPECT_EQ(g_calls, 0);
  const PCHAR image = pair[1].strptr;
  EXPECT_EQ(tokenize_macro("IMAGE.CAL", pair), 0u);  // already there: kept
  EXPECT_EQ(pair[1].strptr, image);
  EXPECT_EQ(run(), "old");
  EXPECT_EQ(g_calls, 1);
}

TEST_F(Image, AParseErrorShowsWhenTokenizingAndLeavesNoImage) {
  source = "if then";
  pair[0] = {source.size(), source.data()};
  ::testing::internal::CaptureStderr();
  // The error number comes back negated in an unsigned APIRET, hence the cast.
  EXPECT_EQ(static_cast<long>(tokenize_macro("BAD.CAL", pair)), -64);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("BAD.CAL"), std::string::npos) << said;
  EXPECT_EQ(pair[1].strptr, nullptr);
}

TEST_F(Image, ASourceWithoutAClauseHasNoImage) {
  source = "/* to be written */\n";
  pair[0] = {source.size(), source.data()};
  EXPECT_EQ(tokenize_macro("EMPTY.CAL", pair), 0u);
  EXPECT_EQ(pair[1].strptr, nullptr);
  EXPECT_EQ(run(), "(none)");
}

}  // namespace
