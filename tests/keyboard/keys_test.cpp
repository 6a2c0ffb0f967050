// Typed keys take the path of a click on the key they name: the same
// WM_COMMAND (or, for a check box, WM_CONTROL) with the same id, the source
// aside, and the same display afterwards; the key is drawn pressed for a
// moment. One row per mapping and program, with keys clicked before and
// after it so that the display shows the key did its work.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/pm/headless.h"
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

// The display field takes what is typed once the user clicked into it; the
// keypad gets nothing then. The core keeps the focus where the click put it.
TEST(TypedKeys, GoToTheDisplayFieldOnceItWasClickedInto) {
  Folder folder;
  Program program("tovalin");
  const HWND display = WinWindowFromID(program.client(), 267);
  pm::click(display, 1);
  program.settle();
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), display);
  program.forget_commands();
  program.type(ch('5'));
  program.type(escape);
  EXPECT_TRUE(program.commands().empty());
  EXPECT_EQ(program.display(), "0");
}

}  // namespace
}  // namespace keyboard_test
