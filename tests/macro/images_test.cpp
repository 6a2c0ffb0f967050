// The macro images: read byte for byte and judged once the keypad is on show
// (or at a key that comes first), tokenized at their first run, and a defined
// image with one line on standard error for a file that cannot be used.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "macro/macro_table.h"
#include "macro/programs.h"
#include "tests/macro/support.h"

namespace macro_test {
namespace {

using macro::ImageState;
using macro::macro_images;

constexpr int plus = 2, remainder = 5, power = 6;

// The keypad before its window is on show: the first drawing's WM_PAINT is
// taken out of the queue, so only the runs make images.
test_support::RunningProgram::Options not_yet_shown() {
  test_support::RunningProgram::Options options;
  options.on_start = [](os2::HWND client) {
    os2::QMSG paint{};
    while (os2::WinPeekMsg(0, &paint, client, os2::WM_PAINT, os2::WM_PAINT, os2::PM_REMOVE)) {
    }
  };
  return options;
}

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Once on show every source is judged; only a macro that runs gets an image.
TEST(Images, AreJudgedOnShowAndMadeAtTheirFirstRun) {
  Folder folder(standard_macros());
  Keypad keypad;
  for (int index : {0, 1, 2, 7, macro::number_check_macro}) {
    EXPECT_EQ(macro_images[index].state, ImageState::sound) << macro::macro_names[index];
    EXPECT_EQ(macro_images[index].instore[1].strptr, nullptr) << macro::macro_names[index];
  }
  EXPECT_EQ(keypad.press("5 P 2 + 3 = 2 + 3 ="), "5 0 2 2 3 5 2 2 3 5");
  for (int index : {plus, macro::number_check_macro}) {
    EXPECT_TRUE(macro::macro_ready(index)) << macro::macro_names[index];
    EXPECT_NE(macro_images[index].instore[1].strptr, nullptr) << macro::macro_names[index];
  }
  EXPECT_EQ(macro_images[0].state, ImageState::sound);
}

TEST(Images, ARunBeforeTheWindowIsOnShowMakesItsOwnImageAndTheRestFollow) {
  Folder folder(standard_macros());
  folder.write("POWER.CAL", "return (1 +\n");
  testing::internal::CaptureStderr();
  test_support::RunningProgram program(macro::tovalin4_program, not_yet_shown());
  EXPECT_EQ(macro_images[plus].state, ImageState::empty);  // read with the first key
  EXPECT_EQ(program.press("2 + 3 ="), "2 2 3 5");
  EXPECT_EQ(macro_images[plus].state, ImageState::ready);
  EXPECT_EQ(macro_images[0].state, ImageState::unchecked);
  EXPECT_EQ(program.press("2 ** 3 ="), "2 2 3 Error");
  EXPECT_EQ(macro_images[power].state, ImageState::broken);
  // The window is shown now: the check judges the others.
  os2::WinPostMsg(program.client(), os2::WM_PAINT, nullptr, nullptr);
  program.settle();
  const std::string errors = testing::internal::GetCapturedStderr();
  for (int index = 0; index < macro::macro_count; ++index) {
    ImageState expected = ImageState::sound;
    if (index == plus) expected = ImageState::ready;
    if (index == power) expected = ImageState::broken;
    if (index == remainder) expected = ImageState::missing;
    EXPECT_EQ(macro_images[index].state, expected) << macro::macro_names[index];
  }
  EXPECT_EQ(count(errors, "POWER.CAL has a REXX error"), 1u) << errors;
  EXPECT_EQ(program.press("C 5 P 2 x 3 ="), "0 5 0 2 2 3 SCI5");
}

// Closing at once waits for the sources being judged, and frees them after.
TEST(Images, ACloseWhileTheyAreBeingMadeWaitsForThem) {
  Folder folder(standard_macros());
  std::string long_macro = "/* long */\n";
  for (int line = 0; line < 20000; ++line)
    long_macro += "a" + std::to_string(line) + " = " + std::to_string(line) + " + 1\n";
  folder.write("PROGRAM1.CAL", long_macro + "return 1\n");
  test_support::RunningProgram program(macro::tovalin4_program, not_yet_shown());
  os2::WinPostMsg(program.client(), os2::WM_PAINT, nullptr, nullptr);
  program.dispatch_queued();
  EXPECT_TRUE(program.close());
  wait_until_quiet();
  for (int index = 0; index < macro::macro_count; ++index)
    EXPECT_EQ(macro_images[index].state, ImageState::empty) << macro::macro_names[index];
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
