// Typed keys take the path of a click on the key they name: the same
// WM_COMMAND (or, for a check box, WM_CONTROL) with the same id, the source
// aside, and the same display afterwards; the key is drawn pressed for a
// moment. One row per mapping and program, with keys clicked before and
// after it so that the display shows the key did its work.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/pm/headless.h"
#include "platform/pm/keypad.h"
#include "tests/keyboard/support.h"

namespace keyboard_test {
namespace {

using namespace os2;

struct Row {
  const char* program;
  const char* before;  // clicked first
  Stroke stroke;
  const char* label;  // the key it names
  const char* after;  // clicked next
  const char* display;
};

void PrintTo(const Row& r, std::ostream* out) {
  *out << r.program << ": [" << r.before << "] " << r.label << " [" << r.after << "]";
}

constexpr Stroke f(int n) { return vk(static_cast<USHORT>(VK_F1 + n - 1)); }
constexpr Stroke newline = vk(VK_NEWLINE, '\r');
constexpr Stroke keypad_enter = vk(VK_ENTER, '\r');

// The digits, alike in every program: each shows itself.
std::vector<Row> digit_rows(const char* p) {
  static constexpr const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  std::vector<Row> rows;
  for (const char* d : digits) rows.push_back({p, "", ch(d[0]), d, "", d});
  return rows;
}

// The pocket calculators' other keys, for both.
std::vector<Row> pocket_rows(const char* p) {
  // clang-format off
  return {
      {p, "6", ch('*'), "x", "7 Enter", "42"}, {p, "6", ch('x'), "x", "7 Enter", "42"},
      {p, "6", ch('X'), "x", "7 Enter", "42"}, {p, "5", ch('-'), "-", "3 Enter", "2"},
      {p, "2", ch('+'), "+", "3 Enter", "5"}, {p, "7", ch('/'), "/", "2 Enter", "3"},
      {p, "2 + 3", newline, "Enter", "", "5"}, {p, "2 + 3", keypad_enter, "Enter", "", "5"},
      {p, "2 + 3", ch('='), "Enter", "", "5"}, {p, "2 + 3", escape, "C", "", "0"},
  };
  // clang-format on
}

// The macro calculators' other keys, for both, with the shipped macros.
std::vector<Row> macro_rows(const char* p) {
  // clang-format off
  return {
      {p, "", ch('.'), ".", "", "0."},         {p, "", ch(','), ".", "", "0."},
      {p, "1", ch('e'), "Exp", "", "1E"},      {p, "1", ch('E'), "Exp", "", "1E"},
      {p, "", ch('n'), "+/-", "", "-"},        {p, "", f(9), "+/-", "", "-"},
      {p, "6", ch('*'), "x", "7 =", "42"},     {p, "6", ch('x'), "x", "7 =", "42"},
      {p, "6", ch('X'), "x", "7 =", "42"},     {p, "5", ch('-'), "-", "3 =", "2"},
      {p, "2", ch('+'), "+", "3 =", "5"},      {p, "1", ch('/'), "/", "4 =", "0.25"},
      {p, "7", ch('%'), "%", "2 =", "3"},      {p, "7", ch('r'), "//", "2 =", "1"},
      {p, "7", ch('R'), "//", "2 =", "1"},     {p, "2", ch('^'), "**", "1 0 =", "1024"},
      {p, "2 + 3", newline, "=", "", "5"},     {p, "2 + 3", keypad_enter, "=", "", "5"},
      {p, "2 + 3", ch('='), "=", "", "5"},     {p, "2 + 3", escape, "C", "", "0"},
      {p, "1 2", ch('p'), "P", "", "0"},       {p, "1 2", ch('P'), "P", "", "0"},
      {p, "4", f(1), "P1", "", "2"},           {p, "4", f(2), "P2", "", "0.25"},
      {p, "1 2", f(3), "P3", "", "144"},       {p, "5", f(4), "P4", "", "120"},
      {p, "5", ctrl('m'), "MS", "0 1 C MR 0 1", "5"},
      {p, "5 MS 0 1 2", ctrl('p'), "M+", "0 1 C MR 0 1", "7"},
      {p, "5 MS 0 1 2", ctrl('q'), "M-", "0 1 C MR 0 1", "3"},
      {p, "5 MS 0 1 C", ctrl('r'), "MR", "0 1", "5"},
      {p, "5 MS 0 1", ctrl('l'), "MC", "0 1 MR 0 1", "0"},
      {p, "", ch('s'), "Scientific", "", "0"}, {p, "", ch('S'), "Scientific", "", "0"},
  };
  // clang-format on
}

std::vector<Row> all_rows() {
  std::vector<Row> rows;
  for (const char* p : {"tovalin", "tovalin2", "tovalin4", "tovalin6"})
    for (const Row& r : digit_rows(p)) rows.push_back(r);
  for (const char* p : {"tovalin", "tovalin2"})
    for (const Row& r : pocket_rows(p)) rows.push_back(r);
  rows.push_back({"tovalin2", "2", f(1), "P1", "1 0 Enter", "1024"});
  rows.push_back({"tovalin2", "7", f(2), "P2", "2 Enter", "1"});
  for (const char* p : {"tovalin4", "tovalin6"})
    for (const Row& r : macro_rows(p)) rows.push_back(r);
  rows.push_back({"tovalin6", "", ch('h'), "H", "", "0"});
  rows.push_back({"tovalin6", "", ch('t'), "Trace Off", "", "0"});
  for (int n = 5; n <= 8; ++n)
    rows.push_back({"tovalin6", "7", f(n), n == 5 ? "P5" : n == 6 ? "P6" : n == 7 ? "P7" : "P8", "", "7"});
  return rows;
}

struct Outcome {
  std::vector<Command> commands;  // those the key itself brought
  std::string display;
  int alarms = 0;
};

Outcome by_click(const Row& r) {
  Folder folder;
  Program program(r.program);
  program.click(r.before);
  program.forget_commands();
  program.click_only(r.label);
  program.settle();
  Outcome o{program.commands(), {}, 0};
  program.click(r.after);
  o.display = program.display();
  o.alarms = program.alarms();
  return o;
}

Outcome by_keyboard(const Row& r) {
  Folder folder;
  Program program(r.program);
  program.click(r.before);
  const HWND key = program.control(r.label);
  program.forget_commands();
  program.type_only(r.stroke);
  program.dispatch_queued();
  EXPECT_TRUE(pm::pressed(key));  // released by the key's own timer (below)
  program.settle();
  Outcome o{program.commands(), {}, 0};
  program.click(r.after);
  o.display = program.display();
  o.alarms = program.alarms();
  return o;
}

class TypedKeys : public testing::TestWithParam<Row> {};

TEST_P(TypedKeys, TakeThePathOfAClickOnTheKeyTheyName) {
  const Row& r = GetParam();
  const Outcome clicked = by_click(r);
  const Outcome typed = by_keyboard(r);
  ASSERT_FALSE(clicked.commands.empty());
  std::vector<Command> expected = clicked.commands;
  for (Command& c : expected)
    if (c.msg == WM_COMMAND) c.source = CMDSRC_ACCELERATOR;
  EXPECT_EQ(typed.commands, expected);
  EXPECT_EQ(clicked.display, r.display);
  EXPECT_EQ(typed.display, r.display);
  EXPECT_EQ(typed.alarms, clicked.alarms);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TypedKeys, testing::ValuesIn(all_rows()));

// Pressed as soon as the key is taken, released by the key's own timer.
TEST(TypedKeys, DrawTheirKeyPressedForAMoment) {
  pm::ManualClock clock;
  Folder folder;
  Program program("tovalin4");
  for (const auto& [stroke, label] : {std::pair{ch('7'), "7"}, std::pair{ch('s'), "Scientific"}}) {
    const HWND key = program.control(label);
    program.type(stroke);
    EXPECT_TRUE(pm::pressed(key)) << label;
    clock.advance(std::chrono::seconds(1));
    program.settle();
    EXPECT_FALSE(pm::pressed(key)) << label;
  }
}

// Keys with no entry in the table, and a key let go, reach the calculator
// as WM_CHAR and do nothing there.
TEST(TypedKeys, OthersDoNothing) {
  Folder folder;
  Program program("tovalin4");
  program.click("7");
  program.forget_commands();
  for (const Stroke& s : {ch('q'), vk(VK_INSERT), ctrl('x'), Stroke{KC_CHAR | KC_KEYUP, '8', 0}})
    program.type(s);
  program.settle();
  EXPECT_TRUE(program.commands().empty());
  EXPECT_EQ(program.display(), "7");
  EXPECT_EQ(program.alarms(), 0);
}

// The display never keeps the keyboard: a click into it (to select the
// number) leaves the keys to the keypad, and Ctrl+C copies the number.
TEST(TypedKeys, StillWorkTheKeypadAfterAClickIntoTheDisplay) {
  for (const char* name : {"tovalin", "tovalin4"}) {
    SCOPED_TRACE(name);
    Folder folder;
    Program program(name);
    const HWND display = WinWindowFromID(program.client(), 267);
    pm::click(display, 1);
    program.settle();
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), display);
    for (const Stroke& s : {ch('7'), ch('7'), escape, ch('1'), ch('+'), ch('1'), ch('=')}) program.type(s);
    EXPECT_EQ(program.display(), "2");
    program.type(ctrl('c'));
    EXPECT_EQ(pm::clipboard(), "2");
  }
}

constexpr Stroke tab = vk(VK_TAB, '\t');
constexpr Stroke back_tab = {KC_VIRTUALKEY | KC_CHAR | KC_SHIFT, '\t', VK_TAB};
constexpr Stroke space = ch(' ');

// Tab and Shift+Tab move the focus over the keys in their order, round the
// keypad; Space and Enter press the key that has it, and Escape still clears.
TEST(FocusRing, TabMovesItAndSpaceOrEnterPressTheKey) {
  Folder folder;
  Program program("tovalin");
  std::vector<HWND> keys;
  for (const HWND child : pm::children(program.client()))
    if (pm::style(child) & WS_TABSTOP) keys.push_back(child);
  ASSERT_GT(keys.size(), 3u);
  program.type(tab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), keys[0]);
  program.type(tab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), keys[1]);
  program.type(back_tab);
  program.type(back_tab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), keys.back());  // round the keypad
  program.type(tab);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), keys[0]);
  const std::string first = pm::text(keys[0]);  // "9"
  program.forget_commands();
  program.type(space);
  program.type(newline);
  program.type(keypad_enter);
  EXPECT_EQ(program.display(), first + first + first);
  ASSERT_EQ(program.commands().size(), 3u);
  EXPECT_EQ(program.commands()[0].id, pm::window_id(keys[0]));
  program.type(escape);
  EXPECT_EQ(program.display(), "0");
  // A click on a key gives the keyboard back to the keypad: Enter is "Enter" again.
  program.click("2 + 3");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), program.client());
  program.type(newline);
  EXPECT_EQ(program.display(), "5");
}

// On the form box, Space switches the form, as a click does.
TEST(FocusRing, SpaceSwitchesTheFocusedBox) {
  Folder folder;
  Program program("tovalin4");
  const HWND box = pm::find_by_text(program.client(), "Scientific");
  ASSERT_NE(box, NULLHANDLE);
  while (WinQueryFocus(HWND_DESKTOP) != box) program.type(tab);
  program.type(space);
  EXPECT_EQ(pm::text(box), "Engineering");
}

// The settings in force stand in the display's corner, apart from its text;
// the form box names the form in force, marked, and its tooltip says what a
// click switches to.
TEST(Settings, ShowInTheDisplaysCornerAndOnTheFormBox) {
  Folder folder;
  Program program("tovalin4");
  const HWND display = WinWindowFromID(program.client(), 267);
  const HWND box = pm::find_by_text(program.client(), "Scientific");
  ASSERT_NE(box, NULLHANDLE);
  EXPECT_EQ(pm::field_note(display), "9 \u00b7 SCI");
  EXPECT_TRUE(pm::checked(box));
  EXPECT_NE(pm::tooltip(box).find("scientific form"), std::string::npos) << pm::tooltip(box);
  program.click("1 8 P");
  EXPECT_EQ(program.display(), "0");
  EXPECT_EQ(pm::field_note(display), "18 \u00b7 SCI");
  program.click("Scientific");
  EXPECT_EQ(pm::text(box), "Engineering");
  EXPECT_TRUE(pm::checked(box));
  EXPECT_NE(pm::tooltip(box).find("A click switches to scientific form"), std::string::npos) << pm::tooltip(box);
  EXPECT_EQ(pm::field_note(display), "18 \u00b7 ENG");
  program.type(ctrl('c'));
  EXPECT_EQ(pm::clipboard(), "0");  // the number alone
}

}  // namespace
}  // namespace keyboard_test
