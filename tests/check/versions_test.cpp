// Edits checked by their examples, kept as versions, put back by --revert;
// and shipped fixes that reach unedited macros only. Each step is a fresh
// process (the key driver with a scripted editor, the programs' options)
// with XDG folders of the test's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "macro/versions.h"
#include "tests/check/support.h"
#include "tests/support/file_text.h"
#include "tests/support/key_driver.h"
#include "tests/support/state_home.h"
#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;
using check_test::run_program;
using test_support::WorkFolder;

// The editor is a shell script that gets the macro's path as $1. C++ turns \\n into \n, which sed
// writes as a line break, so the line "b = b + 1" lands right after the parse line and 2 + 3 comes
// out as 6. The parse line itself stays, so a second edit of the same file would add the line
// again.
constexpr const char* breaks_plus =
    "#!/bin/sh\nsed -i 's/^parse arg a, b$/parse arg a, b\\nb = b + 1/' \"$1\"\n";
// Appends one comment line per edit, which leaves the macro's result alone and lets a test count
// the edits by the lines at the end of the file.
constexpr const char* comments_plus = "#!/bin/sh\nprintf '/* mine */\\n' >>\"$1\"\n";

test_support::DriverOptions with_settings(std::vector<std::string> settings) {
  test_support::DriverOptions options;
  options.settings = std::move(settings);
  return options;
}

// Each search starts one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa". `part` must not be empty, as an empty string is found at each position.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The shipped macros in a folder of the test's own, an editor that makes
// `script`'s change to the file it is given, and a state folder of its own.
struct EditPlace {
  // The tests unpack an EditPlace by position as folder, tools, editor, state, so the order of the
  // members matters as well as their names. `editor` is filled in the body because it needs the
  // path of the script written into `tools`.
  EditPlace(const std::string& name, const char* script)
      : folder(name, WorkFolder::Place::aside), tools(name + "-tools", WorkFolder::Place::aside) {
    folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
    editor = "TOVALIN_EDITOR=" + tools.write_program("editor", script).string();
  }
  WorkFolder folder;
  WorkFolder tools;
  std::string editor;  // the setting that names it
  // The prefix is 15 characters long, and tests that look into the store cut it off with
  // substr(15); change both together.
  std::string state = "XDG_STATE_HOME=" + test_support::fresh_state_home();
};

TEST(EditCheck, AFailedExampleSoundsTheAlarmAndSaysWhichButTheEditStays) {
  WorkFolder folder("edit-check", WorkFolder::Place::aside);
  folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
  WorkFolder tools("edit-check-tools", WorkFolder::Place::aside);
  for (const char* program : {"tovalin4", "tovalin6"}) {
    // The first program's edit stays in the folder, so the shipped text is put back before the
    // second. Otherwise sed would add its line twice and 2 + 3 would show 7.
    folder.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
    const auto editor = tools.write_program("editor", breaks_plus);
    const auto run = test_support::run_key_driver(folder.path(), program, "right:+ 2 + 3 =",
                                                  with_settings({"TOVALIN_EDITOR=" + editor.string()}));
    // One display for the start and one for each of the five keys, with "!" where the alarm
    // sounded: the right click gives "0!", then 2, +, 3 and = give 2, 2, 3 and 6, since b became
    // 4.
    EXPECT_EQ(run.displays(), "0 0! 2 2 3 6") << program;
    std::string errors;
    for (const auto& line : run.errors) errors += line + "\n";
    EXPECT_NE(errors.find(std::string(program) + ": PLUS.CAL: failed (3 examples)\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 2: \"2 + 3 = 5\": the display shows \"6\", wanted \"5\"\n"), std::string::npos)
        << errors;
  }
}

TEST(EditCheck, AnEditThatKeepsItsExamplesIsQuiet) {
  EditPlace place("edit-quiet", comments_plus);
  auto& [folder, tools, editor, state] = place;
  const auto run = test_support::run_key_driver(folder.path(), "tovalin4", "right:+ 2 + 3 =",
                                                with_settings({editor}));
  EXPECT_EQ(run.displays(), "0 0 2 2 3 5");
  // The message after << is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
}

TEST(Versions, EachEditIsKeptAndRevertStepsBack) {
  EditPlace place("revert", comments_plus);
  auto& [folder, tools, editor, state] = place;
  const std::string shipped = folder.read("PLUS.CAL");
  // Two separate processes share one state folder, so the second edit finds the version that the
  // first one kept.
  for (int edit = 0; edit < 2; ++edit)
    test_support::run_key_driver(folder.path(), "tovalin4", "right:+",
                                 with_settings({editor, state}));
  ASSERT_EQ(folder.read("PLUS.CAL"), shipped + "/* mine */\n/* mine */\n");

  // The macro's name is given in lower case here and still finds PLUS.CAL.
  auto run = run_program("tovalin4", {"--revert", "plus.cal"}, folder.path(), {state});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.read("PLUS.CAL"), shipped + "/* mine */\n");
  // The other program steps back from the same store. It reaches the shipped text and not the
  // two-comment text that the first revert replaced, so reverts go on backwards instead of
  // swapping two texts.
  run = run_program("tovalin6", {"--revert", "PLUS.CAL"}, folder.path(), {state});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.read("PLUS.CAL"), shipped);
  // Two edits allow two steps back. The third has nothing to take, ends with status 1 and leaves
  // the file as it is.
  run = run_program("tovalin4", {"--revert", "PLUS.CAL"}, folder.path(), {state});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no earlier version of PLUS.CAL is kept"), std::string::npos) << run.err;
  EXPECT_EQ(folder.read("PLUS.CAL"), shipped);

  // The shipped text, keeping the one it replaces.
  folder.write("PLUS.CAL", "return 'mine'\n");
  run = run_program("tovalin4", {"--revert", "PLUS.CAL", "--shipped"}, folder.path(),
                    {state, "TOVALIN_SHIPPED_MACROS=" TOVALIN_SOURCE_DIR "/macros"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.read("PLUS.CAL"), shipped);
  bool kept = false;
  // The kept file's name is not fixed here, so each version is compared by its text.
  for (const auto& v : fs::directory_iterator(fs::path(state.substr(15)) / "tovalin/versions/PLUS.CAL")) {
    kept = kept || test_support::file_text(v.path()) == "return 'mine'\n";
  }
  EXPECT_TRUE(kept);

  // Mistakes in the command line end with status 2, apart from the 1 of a macro without an earlier
  // version. The first list spells out its type because the loop takes the element type from it.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--revert"}, {"--revert", "NOSUCH.CAL"}, {"--revert", "PLUS.CAL", "--all"}}) {
    run = run_program("tovalin4", words, folder.path(), {state});
    EXPECT_EQ(run.status, 2) << words.back();
    EXPECT_FALSE(run.err.empty());
  }
}

// The key's menu does what --revert does, reads the macro again and runs
// its examples; the driver's menu:KEY:ITEM picks the item.
TEST(KeyMenu, RevertAndShippedPutTheTextBackAndTheKeyRunsIt) {
  EditPlace place("menu-revert", breaks_plus);
  auto& [folder, tools, editor, state] = place;
  const std::string shipped = folder.read("PLUS.CAL");
  auto run = test_support::run_key_driver(
      folder.path(), "tovalin4", "right:+ 2 + 3 = menu:+:Revert 2 + 3 = menu:+:Revert",
      with_settings({editor, state}));
  EXPECT_EQ(run.status, 0);
  // Twelve displays: the start and eleven keys. The first Revert leaves 6 showing without an
  // alarm, and the sum then gives 5. The second Revert finds no earlier version and sounds the
  // alarm, hence "5!".
  EXPECT_EQ(run.displays(), "0 0! 2 2 3 6 6 2 2 3 5 5!");
  EXPECT_EQ(folder.read("PLUS.CAL"), shipped);
  std::string errors;
  for (const auto& line : run.errors) errors += line + "\n";
  EXPECT_NE(errors.find("PLUS.CAL is back at its previous version; the text it replaced is kept as a version\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("no earlier version of PLUS.CAL is kept\n"), std::string::npos) << errors;
  // The broken text is kept, as a revert keeps it.
  std::string kept;
  // A directory is listed in no fixed order, so names and texts are joined and searched. The colon
  // after each name lets "-replaced:" match only at the end of a name.
  for (const auto& v : fs::directory_iterator(fs::path(state.substr(15)) / "tovalin/versions/PLUS.CAL"))
    kept += v.path().filename().string() + ":" + test_support::file_text(v.path());
  EXPECT_NE(kept.find("-replaced:"), std::string::npos);
  EXPECT_NE(kept.find("b = b + 1"), std::string::npos);

  // The shipped text over one of the user's, whose examples then pass again
  // and say nothing; a menu item the menu lacks is a mistake of the caller.
  for (const char* program : {"tovalin4", "tovalin6"}) {
    // Written anew for each program, as the previous pass ended with the shipped text. The product
    // shows 6 for 2 and 3, the shipped sum 5, so the displays tell which text ran.
    folder.write("PLUS.CAL", "parse arg a, b\nreturn a * b\n");
    run = test_support::run_key_driver(folder.path(), program, "2 + 3 = menu:+:Shipped 2 + 3 =",
                                       with_settings({state, "TOVALIN_SHIPPED_MACROS=" TOVALIN_SOURCE_DIR "/macros"}));
    EXPECT_EQ(run.displays(), "0 2 2 3 6 6 2 2 3 5") << program;
    EXPECT_EQ(folder.read("PLUS.CAL"), shipped) << program;
  }
  run = test_support::run_key_driver(folder.path(), "tovalin4", "menu:+:Undo", with_settings({state}));
  EXPECT_EQ(run.status, 2);
  ASSERT_FALSE(run.errors.empty());
  EXPECT_EQ(run.errors.back(), "tovalin-keys: the menu of '+' has no item 'Undo'");
}

TEST(Versions, TheLastTwentyAreKeptAndADamagedStoreIsSaid) {
  // This test calls the store in its own process, so XDG_STATE_HOME must be set here: getenv's
  // result goes straight into a path, which must not be null.
  for (int i = 0; i < 25; ++i) {
    std::string error;
    ASSERT_TRUE(macro::keep_version("MINUS.CAL", "text " + std::to_string(i), error)) << error;
  }
  std::string error;
  EXPECT_TRUE(macro::keep_version("MINUS.CAL", "text 24", error));  // the same text twice is kept once
  const fs::path store = fs::path(std::getenv("XDG_STATE_HOME")) / "tovalin/versions/MINUS.CAL";
  // 25 different texts went in, "text 0" to "text 24", and 20 files remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator{}), 20);
  EXPECT_EQ(macro::newest_version("MINUS.CAL"), "text 24");

  // A file where the folder should be.
  std::ofstream(fs::path(std::getenv("XDG_STATE_HOME")) / "tovalin/versions/PLUS.CAL") << "junk";
  // The stream above is a temporary, closed at the end of its statement, so a plain file already
  // holds the name the store needs for its folder.
  EXPECT_FALSE(macro::keep_version("PLUS.CAL", "text", error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

TEST(ShippedUpdate, UneditedMacrosFollowTheShippedOnesEditedOnesAreSaidOnce) {
  WorkFolder data("shipped-data", WorkFolder::Place::aside);
  WorkFolder v1("shipped-v1", WorkFolder::Place::aside);
  WorkFolder v2("shipped-v2", WorkFolder::Place::aside);
  v1.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
  v2.copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
  // Only these two macros differ between the sets: PLUS.CAL stays unedited and MINUS.CAL gets the
  // user's edit, one for each outcome.
  for (const char* name : {"PLUS.CAL", "MINUS.CAL"}) v2.write(name, v2.read(name) + "/* fixed */\n");
  const std::string home = "XDG_DATA_HOME=" + data.path().string();
  const std::string state = "XDG_STATE_HOME=" + test_support::fresh_state_home();
  const fs::path folder = data.path() / "tovalin";
  fs::create_directory(folder);

  // The first start finds an empty folder, fills it from v1 and leaves .tovalin-shipped there.
  // This has to come before the user's edit below, which needs a copied MINUS.CAL to append to.
  auto run = run_program("tovalin4", {"--check"}, "/", {home, state, "TOVALIN_SHIPPED_MACROS=" + v1.path().string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("17 passed, 0 failed"), std::string::npos);
  ASSERT_TRUE(fs::exists(folder / ".tovalin-shipped"));
  std::ofstream(folder / "MINUS.CAL", std::ios::app) << "/* mine */\n";

  // Both starts see v2. The first updates PLUS.CAL and reports MINUS.CAL; the second must repeat
  // neither line, though MINUS.CAL still differs from v2.
  for (int start = 0; start < 2; ++start) {
    run = run_program("tovalin4", {"--check"}, "/", {home, state, "TOVALIN_SHIPPED_MACROS=" + v2.path().string()});
    EXPECT_EQ(count(run.err, "a newer shipped version of MINUS.CAL exists"), start == 0 ? 1 : 0) << run.err;
    EXPECT_EQ(count(run.err, "PLUS.CAL is updated"), start == 0 ? 1 : 0) << run.err;
  }
  EXPECT_EQ(test_support::file_text(folder / "PLUS.CAL"), v2.read("PLUS.CAL"));
  // The edited macro keeps v1's text and the user's line; nothing of v2 is merged into it.
  EXPECT_EQ(test_support::file_text(folder / "MINUS.CAL"), v1.read("MINUS.CAL") + "/* mine */\n");

  // A --check of another folder updates nothing.
  WorkFolder other("shipped-other", WorkFolder::Place::aside);
  // These copies are v1's, unedited and older than v2, so they would be replaced if the update
  // reached a folder named on the command line.
  other.copy_from(v1.path(), ".CAL");
  run = run_program("tovalin4", {"--check", other.path().string()}, "/",
                    {home, state, "TOVALIN_SHIPPED_MACROS=" + v2.path().string()});
  EXPECT_EQ(other.read("PLUS.CAL"), v1.read("PLUS.CAL"));
  EXPECT_FALSE(fs::exists(other / ".tovalin-shipped"));
}

}  // namespace

namespace {

// A macro folder the user cannot write in (here: one of root's, for the user
// nobody): said once, in one line, and the check goes on.
TEST(ShippedUpdate, AnUnwritableFolderIsSaidOnceAndNothingIsLost) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as nobody";
  WorkFolder data("shipped-locked", WorkFolder::Place::aside);
  fs::create_directory(data / "tovalin");
  // Others may enter and read the folder but not write in it; root, who made it, stays its owner.
  fs::permissions(data.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const std::string state = test_support::fresh_state_home(true);
  // setpriv starts the program under another user id, so the program needs its full path here.
  // Clearing the groups keeps root's group rights from reaching it.
  const auto run = run_program("/usr/bin/setpriv",
                               {"--reuid=65534", "--regid=65534", "--clear-groups", TOVALIN_BINARY_DIR "/tovalin4",
                                "--check"},
                               "/", {"XDG_DATA_HOME=" + data.path().string(), "XDG_STATE_HOME=" + state,
                                     "TOVALIN_SHIPPED_MACROS=" TOVALIN_SOURCE_DIR "/macros"});
  // With no macro copied, the 17 examples that pass in the test above all fail, and the status is
  // 1. The single notice covers the whole set and does not come once per macro.
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(count(run.err, "could not copy the shipped "), 1) << run.err;
  EXPECT_NE(run.out.find("0 passed, 17 failed"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::is_empty(data / "tovalin"));
}

}  // namespace
