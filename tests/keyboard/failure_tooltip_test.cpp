// When a run fails the display shows "Error", and its tooltip says which
// macro failed and why; a good result clears it. Each row writes PLUS.CAL,
// works out 2 + 3 and reads the display's tooltip from the window core.
#include <gtest/gtest.h>

#include <string>

#include "platform/pm/keypad.h"
#include "resources/controls.h"
#include "tests/keyboard/support.h"

namespace keyboard_test {
namespace {

using namespace os2;

using resources::controls::display_id;

struct Row {
  const char* program;
  const char* plus;  // PLUS.CAL; nullptr: none
  const char* display;
  const char* tooltip;   // what it starts with
  const char* contains;  // and holds
};

void PrintTo(const Row& r, std::ostream* out) {
  *out << r.program << ": " << (r.plus ? r.plus : "(no PLUS.CAL)");
}

// clang-format off
constexpr Row rows[] = {
  {"tovalin4", "return 'abc' + 1\n", "Error", "PLUS.CAL failed: Error 41 running", "line 1: Bad arithmetic conversion"},
  {"tovalin6", "x = 1\nreturn 'abc' + 1\n", "Error", "PLUS.CAL failed: Error 41 running", "line 2: Bad arithmetic conversion"},
  {"tovalin4", "return\n", "Error", "PLUS.CAL failed: no value", ""},
  {"tovalin4", "return copies('1', 21)\n", "Error", "PLUS.CAL failed: result longer than 20 characters", ""},
  {"tovalin4", "return (\n", "Error", "PLUS.CAL failed: it has a REXX error", ""},
  {"tovalin4", nullptr, "Error", "PLUS.CAL failed: it is missing or cannot be read", ""},
  {"tovalin4", "return 'Error'\n", "Error", "", ""},  // a macro's own answer, not a failure
  {"tovalin4", "return arg(1) + arg(2)\n", "5", "", ""},
};
// clang-format on

class FailureTooltip : public testing::TestWithParam<Row> {};

TEST_P(FailureTooltip, NamesTheMacroAndWhy) {
  const Row& r = GetParam();
  Folder folder(r.plus ? Files{{"PLUS.CAL", r.plus}} : Files{});
  if (!r.plus) folder.remove("PLUS.CAL");
  Program program(r.program);
  program.click("2 + 3 =");
  EXPECT_EQ(program.display(), r.display);
  const std::string tip = pm::tooltip(WinWindowFromID(program.client(), display_id));
  EXPECT_TRUE(tip.starts_with(r.tooltip)) << tip;
  EXPECT_NE(tip.find(r.contains), std::string::npos) << tip;
  if (*r.tooltip == '\0') {
    EXPECT_EQ(tip, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, FailureTooltip, testing::ValuesIn(rows));

TEST(FailureTooltip, SaysHaltedAndGoesWithTheNextGoodResult) {
  if (signals_held_back) GTEST_SKIP() << "a halt cannot reach a looping macro under ThreadSanitizer";
  Folder folder(Files{{"MINUS.CAL", "do forever; nop; end\n"}});
  Program program("tovalin4");
  program.click("2 - 3");
  program.click_only("=");
  program.dispatch_queued();
  program.type_only(escape);
  program.settle();
  const HWND display = WinWindowFromID(program.client(), display_id);
  EXPECT_EQ(program.display(), "Error");
  EXPECT_EQ(pm::tooltip(display), "MINUS.CAL failed: halted");
  program.click("C 2 + 3 =");
  EXPECT_EQ(program.display(), "5");
  EXPECT_EQ(pm::tooltip(display), "");
}

}  // namespace
}  // namespace keyboard_test
