// Every key says what it does, with its shortcut. A key that runs a macro
// says what its macro's header says, read again after an edit; the others
// have fixed texts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "macro/key_tooltips.h"
#include "platform/pm/headless.h"
#include "platform/pm/keypad.h"
#include "programs/programs.h"
#include "tests/keyboard/support.h"

namespace keyboard_test {
namespace {

using namespace os2;

// One key of one program and the tooltip expected on it; the text is written without the editing
// hint, which the test adds for keys marked macro_key.
struct TipRow {
  const char* program;
  const char* label;
  const char* tooltip;
  bool macro_key = false;  // an editable key's: says how to edit, before the shortcut
};

// The tooltip `text` (ending in its shortcut, " (+)") of a key whose macro may be edited.
std::string editable(std::string_view text) {
  // The last " (" is taken, so an earlier parenthesis in the text would stay in front of the hint.
  // "Adds the two numbers: 2 + 3 = shows 5. (+)" gets the hint between "5." and " (+)". A text
  // without " (" would make the second substr throw std::out_of_range.
  const std::size_t shortcut = text.rfind(" (");
  return std::string(text.substr(0, shortcut)) + std::string(macro::editing_hint) + std::string(text.substr(shortcut));
}

// GoogleTest finds this by argument-dependent lookup and prints the program and key instead of the
// row's raw bytes.
void PrintTo(const TipRow& r, std::ostream* out) { *out << r.program << " " << r.label; }

// clang-format off
constexpr TipRow tip_rows[] = {
    {"tovalin", "7", "Types the digit 7. (7)"},
    {"tovalin", "Enter", "Works out the operation waiting: 2 + 3 Enter shows 5. (Enter or =)"},
    {"tovalin", "x", "Multiplies the two numbers: 6 x 7 Enter shows 42. (* or x)"},
    {"tovalin2", "P2",
     "Runs PROGRAM2.TVL on the number before it and the one typed after it; as shipped, the remainder of the "
     "division: 7 P2 2 Enter shows 1. (F2)"},
    {"tovalin", "C",
     "Backspace or Delete takes back the last digit typed. This key clears: the display shows 0 and nothing "
     "waits. (Esc)"},
    {"tovalin4", "C",
     "Backspace or Delete takes back the last character typed. This key clears: the display shows 0 and nothing "
     "waits; while a macro runs, Esc halts it. (Esc)"},
    {"tovalin4", "+", "Adds the two numbers: 2 + 3 = shows 5. (+)", true},
    {"tovalin4", "%", "Integer division, the whole part of the quotient: 7 % 2 = shows 3. (%)", true},
    {"tovalin4", "//", "Remainder of the division: 7 // 2 = shows 1. (r)", true},
    {"tovalin4", "**", "Raises the first number to the power of the second: 2 ** 10 = shows 1024. (^)", true},
    {"tovalin4", "+/-", "Types a minus sign: at the start of a number, or after Exp for a negative exponent. (n or F9)"},
    {"tovalin6", "M+", "Adds the shown number to a memory register: M+ 0 7 adds it to 07. (Ctrl+P)", true},
    {"tovalin6", "P1", "Square root of the shown number: 2 P1 shows 1.41421356. (F1)", true},
    {"tovalin6", "H", "Halts the macro that is running; it ends as Error. (h)"},
    {"tovalin6", "P5", "Not in use: does nothing. (F5)"},
};
// clang-format on

class Tooltips : public testing::TestWithParam<TipRow> {};

TEST_P(Tooltips, SayWhatTheKeyDoesAndItsShortcut) {
  const TipRow& r = GetParam();
  // Declared before the program so that it outlives it. Given no files of its own, it holds the
  // shipped macros, whose headers the rows marked macro_key expect.
  Folder folder;
  Program program(r.program);
  EXPECT_EQ(pm::tooltip(program.control(r.label)), r.macro_key ? editable(r.tooltip) : std::string(r.tooltip));
}

INSTANTIATE_TEST_SUITE_P(Keyboard, Tooltips, testing::ValuesIn(tip_rows));

// Every key and check box of every keypad has one, ending in its shortcut.
TEST(Tooltips, EveryControlHasOne) {
  for (const shell::Program* each : programs::all()) {
    const std::string name(each->name);
    Folder folder;
    Program program(name);
    for (const HWND control : pm::children(program.client())) {
      // Check boxes are of the button class too, so they stay in; other child windows are skipped.
      if (pm::class_name(control) != std::string_view(WC_BUTTON)) continue;
      const std::string tip = pm::tooltip(control);
      // The shortest shortcut, such as " (+)", is four characters, so a longer tip must have some
      // text before it.
      EXPECT_TRUE(tip.size() > 4 && tip.back() == ')') << name << " " << pm::text(control) << ": " << tip;
    }
  }
}

TEST(Tooltips, SayWhenAMacroCannotRunOrHasNoHeader) {
  // PLUS.CAL is valid REXX but has no comment to quote, so its tooltip falls back to the file
  // name; the open parenthesis in MINUS.CAL is a syntax error.
  Folder folder(Files{{"PLUS.CAL", "return arg(1) + arg(2)\n"}, {"MINUS.CAL", "return (\n"}});
  // The folder starts with all shipped macros, so a missing one has to be taken out, and before
  // the program starts.
  folder.remove("MULTIPLY.CAL");
  Program program("tovalin4");
  EXPECT_EQ(pm::tooltip(program.control("+")), editable("Runs PLUS.CAL. (+)"));
  EXPECT_EQ(pm::tooltip(program.control("-")), editable("MINUS.CAL has a REXX error: this key gives Error. (-)"));
  EXPECT_EQ(pm::tooltip(program.control("x")),
            editable("MULTIPLY.CAL is missing or cannot be read: this key gives Error. (* or x)"));
}

// A macro's source and the header line expected from it, empty when there is none.
struct HeaderRow {
  const char* source;
  const char* header;
};

// Blank lines and a "#!" line may precede the comment, but code may not. Leading stars and blanks
// are dropped, and a comment that is never closed still counts.
constexpr HeaderRow header_rows[] = {
    {"/* Adds. */\nreturn 1", "Adds."},
    {"/* Adds.\n * More.\n */", "Adds."},
    {"/*\n * Adds.\n */\nreturn 1", "Adds."},
    {"#!/usr/bin/rexx\n/* Adds. */", "Adds."},
    {"\n  /*   Adds.   */", "Adds."},
    {"/* Adds", "Adds"},
    {"/**/ return 1", ""},
    {"return 1 /* not a header */", ""},
    {"", ""},
};

TEST(Tooltips, TakeTheFirstLineOfTheFirstComment) {
  for (const HeaderRow& r : header_rows) EXPECT_EQ(macro::header_line(r.source), r.header) << r.source;
}

// The user rewrites PLUS.CAL in the editor (a right click on "+"): its
// tooltip is the new header once the macro is read again.
TEST(Tooltips, FollowAnEditedMacrosHeader) {
  Folder folder;
  // The empty loop leaves the last argument in f, so the script finds the macro file whatever
  // arguments come before it. It replaces both header and formula, so the tooltip and the result
  // can each show the edit.
  folder.write("editor.sh",
               "#!/bin/sh\nfor f in \"$@\"; do :; done\n"
               "printf '/* Adds twice: 2 + 3 = shows 10. */\\nreturn 2 * (arg(1) + arg(2))\\n' > \"$f\"\n");
  // The script needs its execute bit to be started as a program.
  std::filesystem::permissions(folder.path() / "editor.sh", std::filesystem::perms::owner_all);
  setenv("TOVALIN_EDITOR", (folder.path() / "editor.sh").c_str(), 1);
  Program program("tovalin6");
  pm::click(program.control("+"), 2);
  // The edit runs in a process of its own; the tooltip is compared only after it has ended and the
  // macro has been read again.
  program.settle();
  // The environment belongs to the whole process, so the setting would otherwise reach later
  // tests.
  unsetenv("TOVALIN_EDITOR");
  EXPECT_EQ(pm::tooltip(program.control("+")), editable("Adds twice: 2 + 3 = shows 10. (+)"));
  // The edited macro gives 2 * (2 + 3) = 10, where the shipped one gives 5.
  program.click("2 + 3 =");
  EXPECT_EQ(program.display(), "10");
  // A key whose macro was not edited keeps its shipped header.
  EXPECT_EQ(pm::tooltip(program.control("-")),
            editable("Subtracts the second number from the first: 5 - 3 = shows 2. (-)"));
}

}  // namespace
}  // namespace keyboard_test
