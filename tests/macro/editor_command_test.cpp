// Which editor a macro edit starts, how its command is split, and what the
// user is told when it cannot start or ends badly.
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "macro/editor_command.h"
#include "tests/support/work_folder.h"

namespace {

namespace editor = macro::editor;

// Writes each argument it gets, NUL-terminated, to the file named by RECORD_TO.
constexpr const char* recorder_script = "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done > \"$RECORD_TO\"\n";

// Splitting at NUL keeps blanks, newlines and empty arguments intact. The NUL after the last
// argument adds no extra item: "a b\0;\0" gives two. A file that cannot be opened gives an empty
// list.
std::vector<std::string> recorded(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
  return args;
}

// Sets the editor variables for one test and puts them back after.
class EditorEnvironment {
 public:
  // A null argument unsets its variable, while "" or " " sets it to a blank value; the tests need
  // both. Old values are copied into strings because a later setenv may invalidate what getenv
  // returned.
  EditorEnvironment(const char* tovalin, const char* visual, const char* editor) {
    for (int i = 0; i < 3; ++i) {
      const char* old = getenv(names[i]);
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    set(0, tovalin);
    set(1, visual);
    set(2, editor);
  }
  ~EditorEnvironment() {
    // A variable that was not set before is unset again, not left as an empty string.
    for (int i = 0; i < 3; ++i) set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // A copy would put the saved values back a second time, perhaps over those of a later test.
  EditorEnvironment(const EditorEnvironment&) = delete;
  EditorEnvironment& operator=(const EditorEnvironment&) = delete;

 private:
  static void set(int i, const char* value) {
    if (value)
      setenv(names[i], value, 1);
    else
      unsetenv(names[i]);
  }
  // The order must match the constructor's arguments and the slots of saved_, which share the
  // index.
  static constexpr const char* names[3] = {"TOVALIN_EDITOR", "VISUAL", "EDITOR"};
  std::optional<std::string> saved_[3];
};

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("record", recorder_script);
    std::filesystem::permissions(folder.path() / "record", std::filesystem::perms::owner_all);
    // An absolute path, so the recorder writes to the same place whatever directory the editor is
    // started in.
    setenv("RECORD_TO", (folder.path() / "argv").c_str(), 1);
  }
  std::string recorder() const { return (folder.path() / "record").string(); }
  test_support::WorkFolder folder{"tovalin-editor"};
};

TEST_F(Editor, GetsItsQuotedWordsAndTheBareFileNameLast) {
  // Without the C++ escapes the words read 'a b' "\$HOME" '$HOME' \; '*' '`x`' "x\"y". Each would
  // change if a shell expanded it or if its quotes were handled wrongly.
  const std::string command = "'" + recorder() + "' 'a b' \"\\$HOME\" '$HOME' \\; '*' '`x`' \"x\\\"y\"";
  EditorEnvironment env(command.c_str(), "ignored", "ignored");
  // The second name is full of shell characters and must still arrive as one argument. The
  // recorder overwrites "argv" on each call, so each check sees its own run only.
  for (const char* file : {"PLUS.CAL", "MY $HOME;*`x`.CAL"}) {
    const editor::Outcome outcome = editor::edit(file);
    EXPECT_TRUE(outcome.ran) << outcome.said;
    EXPECT_EQ(recorded(folder.path() / "argv"),
              (std::vector<std::string>{"a b", "$HOME", "$HOME", ";", "*", "`x`", "x\"y", file}));
  }
}

// Each failure is one line that names what to do or what failed.
TEST_F(Editor, FailuresAreSaidInOneLine) {
  const std::string missing = (folder.path() / "no-such-editor").string();
  folder.write("fails", "#!/bin/sh\nexit 4\n");
  std::filesystem::permissions(folder.path() / "fails", std::filesystem::perms::owner_all);
  const std::string fails = (folder.path() / "fails").string();
  // The first case has no usable editor, since a blank VISUAL counts as none. The c_str() pointers
  // refer to `missing` and `fails`, which must outlive the table.
  struct Case {
    const char* tovalin;
    const char* visual;
    std::string said;
  } cases[] = {
      {nullptr, " ", "TOVALIN_EDITOR, VISUAL or EDITOR"},
      {missing.c_str(), nullptr, "cannot start the editor (TOVALIN_EDITOR): " + missing},
      {fails.c_str(), nullptr, "the editor (TOVALIN_EDITOR: " + fails + " PLUS.CAL) ended with status 4"},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so the variables are back to their old values before the
    // next case sets them.
    EditorEnvironment env(c.tovalin, c.visual, nullptr);
    const editor::Outcome outcome = editor::edit("PLUS.CAL");
    EXPECT_FALSE(outcome.ran);
    EXPECT_NE(outcome.said.find(c.said), std::string::npos) << outcome.said;
    EXPECT_EQ(outcome.said.find('\n'), std::string::npos) << outcome.said;
  }
}

struct SplitCase {
  const char* command;
  std::vector<std::string> words;
};

// Inside double quotes a backslash goes only before characters such as '"' and '$', so \d keeps
// it. Empty quotes add nothing to x but make an empty word when alone. A backslash before a
// newline vanishes with it, and one at the very end stays. Operators, '$' and '*' are plain text.
TEST(EditorCommand, WordsSplitAsAShellSplitsThemAndNothingMore) {
  // clang-format off
  const SplitCase cases[] = {
      {"vi", {"vi"}},
      {"  emacs   -nw  ", {"emacs", "-nw"}},
      {"'my editor' -x", {"my editor", "-x"}},
      {"\"a \\\"b\\\" \\$c \\d\"", {"a \"b\" $c \\d"}},
      {"a\\ b c\\'d", {"a b", "c'd"}},
      {"$EDITOR ~/x *.CAL ; `rm -rf x` $(y) |&>", {"$EDITOR", "~/x", "*.CAL", ";", "`rm", "-rf", "x`", "$(y)", "|&>"}},
      {"x'' '' \"\"", {"x", "", ""}},
      {"a\\\nb tail\\", {"ab", "tail\\"}},
      {"", {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string error;
    auto words = editor::split_words(c.command, error);
    // Must stop the test on failure, as the next check dereferences the result. An empty command
    // is no failure: it gives a list without words.
    ASSERT_TRUE(words) << c.command << ": " << error;
    EXPECT_EQ(*words, c.words) << c.command;
  }
  std::string error;
  EXPECT_FALSE(editor::split_words("vi 'open", error));
  EXPECT_FALSE(editor::split_words("vi \"open", error));
}

// An empty argv marks a row where planning must fail.
struct PlanCase {
  const char* tovalin;
  const char* visual;
  const char* editor;
  bool terminal;
  std::vector<std::string> argv;
};

// With no terminal, vim and nano are wrapped in x-terminal-emulator, but gedit is not, nor is ed,
// which comes from TOVALIN_EDITOR. Blank variables are passed over: "" and " " lead to "nano -w".
// A command of just '' gives an empty program name and is refused.
TEST(EditorCommand, WhichEditorAndWhetherItNeedsATerminal) {
  const PlanCase cases[] = {
      {"ed -p x", "vi", "nano", false, {"ed", "-p", "x", "F.CAL"}},  // as given, never wrapped
      {nullptr, "vim", "nano", true, {"vim", "F.CAL"}},
      {nullptr, "vim", "nano", false, {"x-terminal-emulator", "-e", "vim", "F.CAL"}},
      {"", " ", "nano -w", false, {"x-terminal-emulator", "-e", "nano", "-w", "F.CAL"}},
      {nullptr, "/usr/bin/gedit --wait", nullptr, false, {"/usr/bin/gedit", "--wait", "F.CAL"}},
      {nullptr, nullptr, nullptr, true, {}},
      {"'unterminated", nullptr, nullptr, true, {}},
      {"''", nullptr, nullptr, true, {}},
  };
  for (const auto& c : cases) {
    // Stands in for the environment, so a row depends neither on the real variables nor on whether
    // the tests run in a terminal.
    auto lookup = [&](const char* name) {
      const std::string_view n(name);
      return n == "TOVALIN_EDITOR" ? c.tovalin : n == "VISUAL" ? c.visual : c.editor;
    };
    const auto plan = editor::plan(lookup, c.terminal, "F.CAL");
    EXPECT_EQ(plan.argv, c.argv) << (c.tovalin ? c.tovalin : "-") << " " << (c.visual ? c.visual : "-");
    // Exactly one of the two is filled: a command to run or a reason why there is none.
    EXPECT_EQ(plan.argv.empty(), !plan.error.empty()) << plan.error;
  }
}

}  // namespace
