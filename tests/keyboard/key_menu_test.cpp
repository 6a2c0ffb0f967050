// A key's menu (Shift and a right click, or Shift+F10 on the focused key):
// its Shipped version and Revert are refused while a macro runs, and taken
// from the keyboard as from the mouse once the keypad is free.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/pm/headless.h"
#include "tests/keyboard/support.h"
#include "tests/support/file_text.h"

namespace keyboard_test {
namespace {

using namespace os2;

TEST(KeyMenu, ShippedIsRefusedWhileAMacroRunsAndTakenFromTheKeyboardAfter) {
  if (signals_held_back) GTEST_SKIP() << "a halt cannot reach a looping macro under ThreadSanitizer";
  ::setenv("TOVALIN_SHIPPED_MACROS", TOVALIN_SOURCE_DIR "/macros", 1);
  constexpr const char* mine = "parse arg a, b\nreturn a * b\n";
  Folder folder(Files{{"MINUS.CAL", "do forever; nop; end\n"}, {"PLUS.CAL", mine}});
  Program program("tovalin4");
  program.click("2 - 3");
  program.click_only("=");
  program.dispatch_queued();
  const int alarms = program.alarms();
  const int menus = pm::menus_shown();
  pm::choose_menu_item("Shipped");
  pm::click(program.control("+"), 2, KC_SHIFT);
  program.dispatch_queued();
  EXPECT_EQ(pm::menus_shown(), menus + 1);
  EXPECT_TRUE(pm::menu_choice_found());
  EXPECT_EQ(program.alarms(), alarms + 1);
  program.type_only(escape);
  program.settle();
  EXPECT_EQ(test_support::file_text(folder / "PLUS.CAL"), mine);
  EXPECT_EQ(program.press("C 2 + 3 ="), "0 2 2 3 6");

  // Shift+F10 on the focused key opens the same menu.
  WinSetFocus(HWND_DESKTOP, program.control("+"));
  pm::choose_menu_item("Shipped");
  program.type({static_cast<USHORT>(KC_VIRTUALKEY | KC_SHIFT), 0, VK_F10});
  EXPECT_EQ(pm::menus_shown(), menus + 2);
  EXPECT_EQ(test_support::file_text(folder / "PLUS.CAL"), test_support::file_text(TOVALIN_SOURCE_DIR "/macros/PLUS.CAL"));
  EXPECT_EQ(program.press("C 2 + 3 ="), "0 2 2 3 5");
}

}  // namespace
}  // namespace keyboard_test
