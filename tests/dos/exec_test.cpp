// DosExecPgm: argument vectors, exit codes, a thread suspended while its program runs.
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
#include "tests/dos/support.h"

using namespace os2;

namespace {

// Writes each argument it gets, NUL-terminated, to the file named by RECORD_TO.
constexpr const char* kRecorder = "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done > \"$RECORD_TO\"\n";

// Splits at the NULs the recorder puts after each argument, so spaces, quotes and even line breaks
// inside one survive. The NUL after the last argument adds no empty string at the end, and a file
// that can't be opened gives an empty list.
std::vector<std::string> recorded(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
  return args;
}

// Builds the block with its embedded NULs: the name, a NUL, the argument, then two NULs, one
// ending the argument and one ending the block. block("x", "") is thus x followed by three NULs.
std::string block(std::string_view name, std::string_view argument) {
  std::string b(name);
  b += '\0';
  b += argument;
  b += '\0';
  b += '\0';
  return b;
}

// Each test gets its own directory and recorder script. RECORD_TO goes through the environment,
// which the started program inherits, so the path takes no place among the arguments under test.
// The 99s in results differ from every expected code, so a field left unwritten shows.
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
  // Blanks, a semicolon, a dollar sign, a star and backquotes: had a shell read this string, it
  // would have been split or expanded, and the recorded list would differ.
  const std::string args = block("record", "two words; $HOME * `x`");
  ASSERT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, recorder.c_str()),
            NO_ERROR);
  EXPECT_EQ(results.codeTerminate, 0u);
  EXPECT_EQ(results.codeResult, 0u);
  EXPECT_EQ(recorded(out), (std::vector<std::string>{"two words; $HOME * `x`"}));
}

TEST_F(Exec, EndsAndFailuresComeBackInTheResultCodes) {
  // A normal end gives codeTerminate 0 with the exit status as result (3). The script that kills
  // itself with signal 9 gives codeTerminate 1 with the signal number as result.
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
  // The program exists and ran above, so only the flag 1 in place of EXEC_SYNC can be the cause of
  // this error.
  EXPECT_EQ(DosExecPgm(failure, sizeof failure, 1, args.c_str(), nullptr, &results, exit3.c_str()),
            ERROR_INVALID_PARAMETER);
}

TEST_F(Exec, EachStringOfTheBlockAfterTheNameIsOneArgument) {
  std::string args = "record";
  // The NUL is added as a one-character string, since a literal holding just a NUL would append
  // nothing. Each word is preceded by its separator, so the two NULs added after the loop end the
  // last word and the block.
  for (const char* word : {"a b", "$HOME", ";", "x\"y"}) args += std::string(1, '\0') + word;
  args += std::string(2, '\0');
  ASSERT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, args.c_str(), nullptr, &results, recorder.c_str()),
            NO_ERROR);
  EXPECT_EQ(recorded(out), (std::vector<std::string>{"a b", "$HOME", ";", "x\"y"}));
}

// As the calculators' edit thread, suspended while its editor is open.
std::string g_editor_args;
// The thread function takes only a ULONG, so the strings reach it through globals. They are set
// before the thread is created and must stay unchanged while it uses them.
std::string g_editor;
std::atomic<bool> g_after_editor{false};

void edit_thread(ULONG) {
  RESULTCODES r;
  char failure[150];
  DosExecPgm(failure, sizeof failure, EXEC_SYNC, g_editor_args.c_str(), nullptr, &r, g_editor.c_str());
  // Reached only if DosExecPgm returns to this thread, which is what the test watches for.
  g_after_editor = true;
}

TEST_F(Exec, AThreadSuspendedInTheEditorNeverComesBack) {
  // Three files form the handshake with the script: it creates the first when it runs, loops until
  // the test creates the second, and creates the third as its last act.
  const std::string started = dir.file("started"), go = dir.file("go"), done = dir.file("done");
  const std::string editor = dir.write(
      "editor", "#!/bin/sh\n: > \"$1\"\nwhile [ ! -e \"$2\" ]; do sleep 0.01; done\n: > \"$3\"\n", true);
  g_editor = editor;
  g_editor_args = std::string("editor") + '\0' + started + '\0' + go + '\0' + done + std::string(2, '\0');
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, edit_thread, 0, CREATE_READY, 8192), NO_ERROR);
  // Suspending before this file exists could stop the thread before it had started the editor, and
  // the test would then prove nothing.
  ASSERT_TRUE(dos_test::eventually([&] { return std::ifstream(started).good(); }));
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  // Checked without waiting, while the editor is still looping because its go file does not exist
  // yet.
  EXPECT_TRUE(dos::threads_quiet());
  std::ofstream(go).put('x');
  ASSERT_TRUE(dos_test::eventually([&] { return std::ifstream(done).good(); }));
  // A thread that came back would set the flag moments after the editor's
  // end, which nothing can be seen to wait for: a tenth of a second is the bound.
  EXPECT_TRUE(dos_test::never_within(std::chrono::milliseconds(100), [] { return g_after_editor.load(); }));
}

}  // namespace
