// The macro images: read byte for byte, tokenized when loaded, and a defined
// image with one line on standard error for a file that cannot be used.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "macro/macro_table.h"
#include "tests/macro/support.h"

namespace macro_test {
namespace {

using macro::macro_images;

TEST(Images, AreTokenizedWhenLoaded) {
  Folder folder(standard_macros());
  Keypad keypad;
  for (int index : {0, 1, 2, 7, 16}) {
    EXPECT_TRUE(macro::macro_ready(index)) << macro::macro_names[index];
    EXPECT_NE(macro_images[index].instore[1].strptr, nullptr) << macro::macro_names[index];
  }
}

TEST(Images, HoldTheFileByteForByte) {
  Folder folder(standard_macros());
  const std::string text = "/* adds */\r\nparse arg a, b\r\nreturn a + b\r\n\x1a";
  folder.write("PLUS.CAL", text);
  Keypad keypad;
  const os2::RXSTRING& source = macro_images[2].instore[0];
  ASSERT_EQ(source.strlength, text.size());
  EXPECT_EQ(std::memcmp(source.strptr, text.data(), text.size()), 0);
  EXPECT_EQ(keypad.press("2 + 3 ="), "2 2 3 5");
}

TEST(Images, UnusableFilesAreNamedOnceAndAnswerError) {
  Folder folder(standard_macros());
  testing::internal::CaptureStderr();
  Keypad keypad;
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("tovalin4: macro file REMAIND.CAL is missing or cannot be read"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("tovalin4: macro file POWER.CAL has a REXX error"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("PLUS.CAL"), std::string::npos) << errors;
  EXPECT_EQ(macro_images[5].state, macro::ImageState::missing);
  EXPECT_EQ(macro_images[5].instore[0].strlength, 0u);
  EXPECT_EQ(macro_images[6].state, macro::ImageState::broken);
  EXPECT_EQ(keypad.press("6 // 4 = 6 ** 4 ="), "6 6 4 Error 6 6 4 Error");
}

TEST(Images, SourcesWithoutAClauseAnswerError) {
  Folder folder(standard_macros());
  folder.write("PROGRAM1.CAL", "");
  folder.write("PROGRAM2.CAL", "/* only a comment */\r\n");
  folder.write("PROGRAM3.CAL", "\x1a");
  Keypad keypad;
  EXPECT_EQ(keypad.press("4 P1 4 P2 4 P3"), "4 Error 4 Error 4 Error");
}

TEST(Images, AMissingNumberCheckRefusesEveryNumber) {
  Folder folder(standard_macros());
  folder.remove("DATATYPE.CAL");
  Keypad keypad;
  EXPECT_EQ(keypad.press("1 2 P C 5 MS 0 1"), "1 12 12! 0 5 5 5 failed4");
}

}  // namespace
}  // namespace macro_test
