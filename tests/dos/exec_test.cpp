// DosExecPgm: argument vectors, exit codes, and the user's editor.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/editor_command.h"
#include "tests/dos/support.h"

using namespace os2;

namespace {

// Writes each argument it gets, NUL-terminated, to the file named by RECORD_TO.
constexpr const char* kRecorder = "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done > \"$RECORD_TO\"\n";

std::vector<std::string> recorded(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
  return args;
}

std::string block(std::string_view name, std::string_view argument) {
  std::string b(name);
  b += '\0';
  b += argument;
  b += '\0';
  b += '\0';
  return b;
}

// Sets the editor variables for one test and puts them back after.
class EditorEnvironment {
 public:
  EditorEnvironment(const char* tovalin, const char* visual, const char* editor) {
    for (int i = 0; i < 3; ++i) {
      const char* old = getenv(kNames[i]);
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    set(0, tovalin);
    set(1, visual);
    set(2, editor);
  }
  ~EditorEnvironment() {
    for (int i = 0; i < 3; ++i) set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void set(int i, const char* value) {
    if (value) setenv(kNames[i], value, 1);
    else unsetenv(kNames[i]);
  }
  static constexpr const char* kNames[3] = {"TOVALIN_EDITOR", "VISUAL", "EDITOR"};
  std::optional<std::string> saved_[3];
};

class Exec : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = dir.write("record", kRecorder, true);
    out = dir.file("argv");
    setenv("RECORD_TO", out.c_str(), 1);
  }
  dos_test::TempDir dir;
  std::string recorder, out;
  char failure[150] = {};
  RESULTCODES results{99, 99};
};

TEST_F(Exec, TheArgumentStringArrivesAsOneArgument) {
  const std::string args = block("record", "two words; $HOME * `x`");
  ASSERT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, recorder.c_str()),
            NO_ERROR);
  EXPECT_EQ(results.codeTerminate, 0u);
  EXPECT_EQ(results.codeResult, 0u);
  EXPECT_EQ(recorded(out), (std::vector<std::string>{"two words; $HOME * `x`"}));
}

TEST_F(Exec, EndsAndFailuresComeBackInTheResultCodes) {
  const std::string exit3 = dir.write("exit3", "#!/bin/sh\nexit 3\n", true);
  const std::string killed = dir.write("killed", "#!/bin/sh\nkill -9 $$\n", true);
  const std::string args = block("x", "");
  EXPECT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, exit3.c_str()),
            NO_ERROR);
  EXPECT_EQ(results.codeTerminate, 0u);
  EXPECT_EQ(results.codeResult, 3u);
  EXPECT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, killed.c_str()),
            NO_ERROR);
  EXPECT_EQ(results.codeTerminate, 1u);
  EXPECT_EQ(results.codeResult, 9u);
  const std::string missing = dir.file("missing");
  EXPECT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, missing.c_str()),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(results.codeTerminate, 2u);
  EXPECT_EQ(std::string(failure), missing);
  EXPECT_EQ(DosExecPgm(failure, sizeof failure, 1, args.c_str(), nullptr, &results, exit3.c_str()),
            ERROR_INVALID_PARAMETER);
}

TEST_F(Exec, TheEditorGetsItsQuotedWordsAndTheBareFileNameLast) {
  const std::string command = "'" + recorder + "' 'a b' \"\\$HOME\" '$HOME' \\; '*' '`x`' \"x\\\"y\"";
  EditorEnvironment env(command.c_str(), "ignored", "ignored");
  for (const char* file : {"PLUS.CAL", "MY $HOME;*`x`.CAL"}) {
    const std::string args = block("E", file);
    ASSERT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, "E.EXE"), NO_ERROR);
    EXPECT_EQ(results.codeTerminate, 0u);
    EXPECT_EQ(recorded(out), (std::vector<std::string>{"a b", "$HOME", "$HOME", ";", "*", "`x`", "x\"y", file}));
  }
}

TEST_F(Exec, NoEditorFailsWithOneLine) {
  EditorEnvironment env(nullptr, " ", nullptr);
  const std::string args = block("E", "PLUS.CAL");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, "E.EXE"),
            ERROR_FILE_NOT_FOUND);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(results.codeTerminate, 2u);
  EXPECT_NE(said.find("TOVALIN_EDITOR, VISUAL or EDITOR"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(Exec, AnEditorThatCannotStartFailsWithOneLine) {
  const std::string missing = dir.file("no-such-editor");
  EditorEnvironment env(missing.c_str(), nullptr, nullptr);
  const std::string args = block("E", "PLUS.CAL");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, "E.EXE"),
            ERROR_FILE_NOT_FOUND);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(results.codeTerminate, 2u);
  EXPECT_NE(said.find(missing), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(std::string(failure), missing.substr(0, 149));
}

// The edit thread of the calculators, suspended while its editor is open.
std::string g_editor_args;
std::atomic<bool> g_after_editor{false};

void edit_thread(ULONG) {
  RESULTCODES r;
  char failure[150];
  DosExecPgm(failure, sizeof failure, EXEC_SYNC, g_editor_args.c_str(), nullptr, &r, "E.EXE");
  g_after_editor = true;
}

TEST_F(Exec, AThreadSuspendedInTheEditorNeverComesBack) {
  const std::string started = dir.file("started"), go = dir.file("go"), done = dir.file("done");
  const std::string editor = dir.write(
      "editor", "#!/bin/sh\n: > \"$1\"\nwhile [ ! -e \"$2\" ]; do sleep 0.01; done\n: > \"$3\"\n", true);
  const std::string command = "'" + editor + "' '" + started + "' '" + go + "'";
  EditorEnvironment env(command.c_str(), nullptr, nullptr);
  g_editor_args = block("E", done);
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, edit_thread, 0, CREATE_READY, 8192), NO_ERROR);
  ASSERT_TRUE(dos_test::eventually([&] { return std::ifstream(started).good(); }));
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  EXPECT_TRUE(dos::threads_quiet());
  std::ofstream(go).put('x');
  ASSERT_TRUE(dos_test::eventually([&] { return std::ifstream(done).good(); }));
  DosSleep(100);
  EXPECT_FALSE(g_after_editor);
}

struct SplitCase {
  const char* command;
  std::vector<std::string> words;
};

TEST(EditorCommand, WordsSplitAsAShellSplitsThemAndNothingMore) {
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
  for (const auto& c : cases) {
    std::string error;
    auto words = dos::editor::split_words(c.command, error);
    ASSERT_TRUE(words) << c.command << ": " << error;
    EXPECT_EQ(*words, c.words) << c.command;
  }
  std::string error;
  EXPECT_FALSE(dos::editor::split_words("vi 'open", error));
  EXPECT_FALSE(dos::editor::split_words("vi \"open", error));
}

struct PlanCase {
  const char* tovalin;
  const char* visual;
  const char* editor;
  bool terminal;
  std::vector<std::string> argv;
};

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
    auto lookup = [&](const char* name) {
      const std::string_view n(name);
      return n == "TOVALIN_EDITOR" ? c.tovalin : n == "VISUAL" ? c.visual : c.editor;
    };
    const auto plan = dos::editor::plan(lookup, c.terminal, "F.CAL");
    EXPECT_EQ(plan.argv, c.argv) << (c.tovalin ? c.tovalin : "-") << " " << (c.visual ? c.visual : "-");
    EXPECT_EQ(plan.argv.empty(), !plan.error.empty()) << plan.error;
  }
}

}  // namespace
