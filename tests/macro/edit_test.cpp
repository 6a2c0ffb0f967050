// Macro editing through the keypad with scripted editors in TOVALIN_EDITOR:
// the edit cycle, what is refused meanwhile, failures, and closing during it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "macro/macro_table.h"
#include "macro/state.h"
#include "platform/dos/dos.h"
#include "tests/macro/support.h"

namespace macro_test {
namespace {

using namespace os2;
using macro::macro_images;

// Rewrites the file it is given last, after recording its arguments.
constexpr std::string_view rewriting_editor =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n"
    "for f in \"$@\"; do :; done\n"
    "printf \"return 'edited'\\n\" > \"$f\"\n";
// Stays open until the test lets it go, then rewrites the file.
constexpr std::string_view holding_editor =
    "#!/bin/sh\n"
    "touch started\n"
    "while [ ! -e release ]; do sleep 0.01; done\n"
    "for f in \"$@\"; do :; done\n"
    "printf \"return 'edited'\\n\" > \"$f\"\n"
    "touch done\n";
// The for loop does nothing but leave f holding the last argument, the macro file's bare name, so
// rm takes that file and no other. The script still ends with status 0 when rm succeeds.
constexpr std::string_view deleting_editor =
    "#!/bin/sh\n"
    "for f in \"$@\"; do :; done\n"
    "rm \"$f\"\n";

// Each test gets its own folder of standard macros. The destructor clears TOVALIN_EDITOR even when
// an ASSERT ends a test early, so one test's script is not left for the next.
class Edit : public ::testing::Test {
 protected:
  Edit() : folder_(standard_macros()) {}
  ~Edit() override { unsetenv("TOVALIN_EDITOR"); }

  // Makes an editor script and names it, with `extra` words, in TOVALIN_EDITOR.
  void use_editor(std::string_view script, const std::string& extra = "") {
    folder_.write("editor.sh", script);
    std::filesystem::permissions(folder_.path() / "editor.sh", std::filesystem::perms::owner_all);
    // The single quotes keep a path with blanks as one word. `extra` is appended as it stands, so
    // it must bring its own leading blank, as in " 'two words'".
    std::string command = "'";
    command += (folder_.path() / "editor.sh").string();
    command += "'";
    command += extra;
    setenv("TOVALIN_EDITOR", command.c_str(), 1);
  }

  // The editor runs on its own; this waits for it to get somewhere.
  void wait_for_file(std::string_view name) const {
    // There is no time limit, so `name` must be a file the running script is sure to create.
    while (!std::filesystem::exists(folder_.path() / name))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  Folder folder_;
};

// Returns a copy of the source text, which stays valid when a reload replaces the image. The
// length is taken from strlength, and an image without a source gives "".
std::string source_of(int index) {
  const RXSTRING& source = macro_images[index].instore[0];
  return source.strptr != nullptr ? std::string(source.strptr, source.strlength) : std::string();
}

TEST_F(Edit, ReloadsOnlyTheEditedMacro) {
  use_editor(rewriting_editor, " 'two words' '$HOME;*'");
  Keypad keypad;
  std::array<RXSTRING, macro::macro_count> tokenized{};
  // Copies the pointer and length but not the bytes, so the later comparison is by address: a
  // macro made anew would show up even if its text were the same.
  for (int i = 0; i < macro::macro_count; ++i) tokenized[i] = macro_images[i].instore[1];
  const int before = keypad.alarms();
  EXPECT_EQ(keypad.press("4"), "4");
  keypad.right_click("+");
  EXPECT_EQ(keypad.alarms(), before);
  EXPECT_EQ(keypad.display(), "4");
  EXPECT_EQ(macro::state.edit_open, 0);
  // Quoted words arrive whole and unexpanded; the bare file name comes last.
  EXPECT_EQ(folder_.read("args.txt"), "two words\n$HOME;*\nPLUS.CAL\n");
  EXPECT_EQ(source_of(2), "return 'edited'\n");
  for (int i = 0; i < macro::macro_count; ++i) {
    if (i == 2) continue;
    EXPECT_EQ(macro_images[i].instore[1].strptr, tokenized[i].strptr) << macro::macro_names[i];
  }
  // The edited macro ignores its operands: '=' runs it with 4 and 1 pending and shows its fixed
  // text.
  EXPECT_EQ(keypad.press("+ 1 ="), "4 1 edited");
}

TEST_F(Edit, RefusesKeysWhileTheEditorIsOpen) {
  use_editor(holding_editor);
  Keypad keypad;
  EXPECT_EQ(keypad.press("4"), "4");
  // Only the messages already queued are handled next, so the edit is still open at the checks
  // below; the script cannot end before "release" exists.
  keypad.click("+", 2);
  keypad.dispatch_queued();
  ASSERT_EQ(macro::state.edit_open, 1);
  const int before = keypad.alarms();
  keypad.click("5");
  keypad.click("x", 2);
  keypad.click("=");
  keypad.dispatch_queued();
  // One alarm each for the digit, the right click on another macro key and '='.
  EXPECT_EQ(keypad.alarms() - before, 3);
  EXPECT_EQ(keypad.display(), "4");
  // Changing the form is still accepted during an edit: the label changes, and the alarm count
  // checked after the edit is still 3.
  keypad.click("Scientific");
  keypad.dispatch_queued();
  EXPECT_EQ(keypad.label(274), "Engineering");
  folder_.write("release", "");
  keypad.settle();
  EXPECT_EQ(keypad.alarms() - before, 3);
  EXPECT_EQ(keypad.display(), "4");
  EXPECT_EQ(keypad.press("+ 1 ="), "4 1 edited");
}

// The first editor cannot be started at all; the second starts and ends with status 1. Both must
// give one alarm, close the edit and leave PLUS.CAL usable.
TEST_F(Edit, AFailedEditorStillReleasesTheKeypad) {
  struct Failure {
    const char* editor;
    const char* line;
  };
  for (const Failure failure :
       {Failure{"/nonexistent/tovalin-editor", "cannot start the editor"},
        Failure{"false", "the editor (TOVALIN_EDITOR: false PLUS.CAL) ended with status 1"}}) {
    const char* editor = failure.editor;
    SCOPED_TRACE(editor);
    setenv("TOVALIN_EDITOR", editor, 1);
    // Capture begins before the keypad exists, so complaints about other fixture macros can be in
    // the text too; hence the search for one line instead of an exact match.
    testing::internal::CaptureStderr();
    Keypad keypad;
    const int before = keypad.alarms();
    keypad.right_click("+");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(keypad.alarms() - before, 1);
    EXPECT_NE(errors.find(failure.line), std::string::npos) << errors;
    EXPECT_EQ(macro::state.edit_open, 0);
    EXPECT_TRUE(macro::macro_ready(2));
    EXPECT_EQ(keypad.press("2 + 3 ="), "2 2 3 5");
  }
}

// The editor itself succeeds here; it is the reload that finds no file. The keys up to 3 still
// show as usual, and "Error" comes only when '=' runs the empty image.
TEST_F(Edit, ADeletedFileLeavesAnEmptyImage) {
  use_editor(deleting_editor);
  Keypad keypad;
  testing::internal::CaptureStderr();
  keypad.right_click("+");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("macro file PLUS.CAL is missing"), std::string::npos) << errors;
  EXPECT_EQ(macro_images[2].state, macro::ImageState::missing);
  EXPECT_EQ(macro_images[2].instore[0].strlength, 0u);
  EXPECT_EQ(keypad.press("2 + 3 ="), "2 2 3 Error");
}

TEST_F(Edit, ClosingDuringAnEditEndsAtOnceWithoutReadingTheFile) {
  use_editor(holding_editor);
  Keypad keypad;
  keypad.click("+", 2);
  keypad.dispatch_queued();
  ASSERT_EQ(macro::state.edit_open, 1);
  // An open edit does not yet mean the script has reached its first line; waiting for "started"
  // makes sure the close meets a running editor.
  wait_for_file("started");
  EXPECT_TRUE(keypad.close());
  EXPECT_EQ(macro_images[2].state, macro::ImageState::empty);
  // The calculator does not wait for the editor, which ends in its own time.
  folder_.write("release", "");
  // The script rewrites PLUS.CAL before it creates "done", so from here on the file has changed,
  // and an image that is still empty shows that the late ending caused no reload.
  wait_for_file("done");
  wait_until_quiet();
  EXPECT_EQ(macro_images[2].state, macro::ImageState::empty);
}

TEST_F(Edit, AnEditDuringARunReloadsOnceTheRunIsOver) {
  folder_.write("PROGRAM4.CAL", "do until stream('go', 'c', 'query exists') <> ''\nend\nreturn 'old'\n");
  use_editor(rewriting_editor);
  Keypad keypad;
  // Posted directly instead of through press(), which reads the display only after the run has
  // completed; this run loops until "go" exists.
  WinPostMsg(keypad.client(), WM_COMMAND, MPFROMSHORT(285), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
  keypad.dispatch_queued();
  keypad.click("P4", 2);
  keypad.dispatch_queued();
  // Handles messages just until the edit closes. The run must still be going afterwards, so the
  // loop cannot wait for it as well.
  while (macro::state.edit_open) {
    dos::wait_for_thread_change(100);
    keypad.dispatch_queued();
  }
  // The edit is over, the run is not: the image it runs stays as it was.
  EXPECT_NE(source_of(10).find("return 'old'"), std::string::npos);
  folder_.write("go", "");
  keypad.settle();
  EXPECT_EQ(keypad.display(), "old");
  // The file already said 'edited' while the run went on; the run still answers "old", and the new
  // source is taken in only after it.
  EXPECT_EQ(source_of(10), "return 'edited'\n");
  EXPECT_EQ(keypad.press("P4"), "edited");
}

}  // namespace
}  // namespace macro_test
