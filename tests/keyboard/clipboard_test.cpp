// Ctrl+C copies the display's text to the clipboard and the primary
// selection; Ctrl+V types the clipboard's text into the entry one character
// at a time through the entry keys, as typed keys: what a key refuses is
// refused with the alarm, a character no entry key names too, and the rest
// is kept. Blanks and line ends around the text are dropped.
#include <gtest/gtest.h>

#include "platform/pm/headless.h"
#include "tests/keyboard/support.h"

namespace keyboard_test {
namespace {

using namespace os2;

constexpr Stroke paste = ctrl('v');
constexpr Stroke shift_insert{KC_VIRTUALKEY | KC_SHIFT, 0, VK_INSERT};

TEST(Clipboard, CtrlCCopiesTheDisplayToTheClipboardAndThePrimarySelection) {
  Folder folder;
  Program program("tovalin4");
  program.click("1 2 . 5");
  program.type(ctrl('c'));
  EXPECT_EQ(pm::clipboard(), "12.5");
  EXPECT_EQ(pm::primary_selection(), "12.5");
  program.click("+ 1 =");
  program.type({KC_VIRTUALKEY | KC_CTRL, 0, VK_INSERT});
  EXPECT_EQ(pm::clipboard(), "13.5");
  EXPECT_EQ(program.commands().size(), 7u);  // the clicks only: copying is no key
}

struct PasteRow {
  const char* program;
  const char* clipboard;
  const char* display;
  int alarms;
};

void PrintTo(const PasteRow& r, std::ostream* out) { *out << r.program << " [" << r.clipboard << "]"; }

// clang-format off
constexpr PasteRow paste_rows[] = {
    {"tovalin4", " 12.5e-3\r\n", "12.5E-3", 0},
    {"tovalin6", "7E2", "7E2", 0},
    {"tovalin4", "-.5", "-.5", 0},
    {"tovalin4", "1,25", "1.25", 0},        // ',' is the decimal point too
    {"tovalin4", "1,234.5", "1.2345", 1},   // once
    {"tovalin4", "1 2", "12", 1},           // nor a blank inside
    {"tovalin4", "2+3", "23", 1},           // nor an operator
    {"tovalin4", "1.2.3", "1.23", 1},       // the second '.' is refused by its key
    {"tovalin4", "5-", "5", 1},             // as '-' (+/-) after a digit is
    {"tovalin4", "1\xc2\xbd", "1", 1},      // one refusal for one character of two bytes
    {"tovalin4", "1234567890123456789", "123456789012345678", 1},  // an 18-character entry
    {"tovalin", "42\n", "42", 0},
    {"tovalin", "12.5", "125", 1},          // tovalin has no '.'
    {"tovalin2", "123456789", "12345678", 0},  // its ninth digit is ignored, as clicked
    {"tovalin4", "", "0", 0},
};
// clang-format on

class Paste : public testing::TestWithParam<PasteRow> {};

TEST_P(Paste, TypesTheClipboardThroughTheEntryKeys) {
  const PasteRow& r = GetParam();
  Folder folder;
  Program program(r.program);
  ASSERT_TRUE(pm::set_clipboard(r.clipboard));
  const int before = program.alarms();
  program.type(paste);
  EXPECT_EQ(program.display(), r.display);
  EXPECT_EQ(program.alarms() - before, r.alarms);
  for (const Command& c : program.commands()) EXPECT_EQ(c.source, CMDSRC_ACCELERATOR);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, Paste, testing::ValuesIn(paste_rows));

TEST(Paste, ShiftInsertPastesAndTheResultWorksOn) {
  Folder folder;
  Program program("tovalin4");
  pm::set_clipboard("2.5");
  program.type(shift_insert);
  program.click("x");
  program.type(paste);
  program.click("=");
  EXPECT_EQ(program.display(), "6.25");
}

// While a macro runs, the pasted keys wait for it like typed ones.
TEST(Paste, WaitsForARunInProgress) {
  Folder folder(Files{{"PROGRAM1.CAL", "do i = 1 to 20000; nop; end; return 42\n"}});
  Program program("tovalin4");
  program.click("7");
  program.click_only("P1");
  program.dispatch_queued();
  pm::set_clipboard("12");
  program.type(paste);
  EXPECT_EQ(program.display(), "12");
}

}  // namespace
}  // namespace keyboard_test
