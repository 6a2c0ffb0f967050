// What was stored survives the end of the process in the middle of a macro:
// a kill -9 once the file shows it, and a close of the window while the
// macro still runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "macro/programs.h"
#include "macro/registers.h"
#include "macro/state.h"
#include "macro/state_format.h"
#include "tests/state/support.h"
#include "tests/support/program.h"

namespace state_test {
namespace {

// Stores its argument in register 7, as MEMSTORE does, and then never ends.
constexpr const char* store_and_loop = "'SET 7' arg(1)\ndo forever\nnop\nend\n";

TEST(State, AKillInTheMiddleOfAMacroKeepsWhatItStored) {
  Place place;
  place.write_macro("PROGRAM2.CAL", store_and_loop);
  const fs::path file = place.state_file("tovalin4");
  Running running(place, "tovalin4", "4 2 P2");
  ASSERT_TRUE(running.started());
  // Every look at the file finds none yet or a whole one.
  bool whole = true;
  const bool stored = eventually([&] {
    if (!fs::exists(file)) return false;
    const std::string text = Place::read(file);
    whole = whole && macro::parse_state(text).damage.empty();
    return text.find("\nregister 7 42\n") != std::string::npos;
  });
  running.kill_hard();
  EXPECT_EQ(running.wait().status, -1);
  ASSERT_TRUE(stored) << "the stored register never reached the file";
  EXPECT_TRUE(whole);
  const Driven again = drive(place, "tovalin4", "MR 0 7");
  ASSERT_EQ(again.status, 0);
  EXPECT_TRUE(again.errors.empty()) << again.errors.front();
  EXPECT_EQ(again.displays.back(), "42");
}

// A signal that ends the program (a logout, a kill, Ctrl+C) writes what is
// pending first: 20 quick M+ 5, then the signal while a macro runs.
TEST(State, AnEndingSignalWritesWhatIsPending) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    Place place;
    place.write_macro("PROGRAM1.CAL", "do forever\nnop\nend\n");
    std::string keys;
    for (int i = 0; i < 20; ++i) keys += "5 M+ 0 1 ";
    Running running(place, "tovalin4", keys + "P1");
    ASSERT_TRUE(running.started());
    // The start and 80 keys printed: the last M+ is done, the loop runs.
    ASSERT_TRUE(eventually([&] { return running.lines().size() == 81; })) << signal;
    running.send(signal);
    EXPECT_EQ(running.wait().status, -1) << signal;
    const Driven again = drive(place, "tovalin4", "MR 0 1");
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(again.displays.back(), "100") << signal;
  }
}

// The same signal ends a command the macro started, with the program.
TEST(State, AnEndingSignalEndsTheMacrosCommand) {
  Place place;
  place.write_macro("PROGRAM1.CAL",
                    "address system 'echo $$ > command.pid.new && mv command.pid.new command.pid && exec sleep 987650'\n"
                    "return 5\n");
  Running running(place, "tovalin4", "P1");
  ASSERT_TRUE(running.started());
  long pid = 0;
  ASSERT_TRUE(eventually([&] {
    std::ifstream in(place.macros() / "command.pid");
    return static_cast<bool>(in >> pid);
  }));
  running.send(SIGTERM);
  EXPECT_EQ(running.wait().status, -1);
  EXPECT_TRUE(eventually([&] { return ::kill(static_cast<pid_t>(pid), 0) != 0; })) << pid;
}

// What a write cut short leaves goes at the next start, once it is old
// enough to belong to no other instance's write.
TEST(State, ALeftoverOfAWriteCutShortGoes) {
  Place place;
  place.write_state("tovalin4", "tovalin-state 1\nprecision 9\nform scientific\nend\n");
  const fs::path stale = place.state_file("tovalin4").string() + ".new-aB3dE9";
  const fs::path fresh = place.state_file("tovalin4").string() + ".new-xY7zW1";
  std::ofstream(stale) << "tovalin-state 1\nregi";
  std::ofstream(fresh) << "tovalin-state 1\nregi";
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(drive(place, "tovalin4", "MR 0 7").status, 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
}

// In a process of its own: the run outlives the window, as on the desktop,
// and the process ends without waiting for it.
[[noreturn]] void close_while_the_macro_runs(const Place& place) {
  alarm(60);
  fs::current_path(place.macros());
  test_support::RunningProgram::Options options;
  options.settings = {"XDG_STATE_HOME=" + place.state_home().string()};
  test_support::RunningProgram running(macro::tovalin4_program, options);
  for (const char* key : {"4", "2", "P2"}) running.post_click(key);
  const bool stored = eventually([&] {
    running.dispatch_queued();
    return macro::copy_registers()[6].value_or("") == "42";
  });
  const bool still_running = macro::state.run_pending;
  const bool closed = running.close();
  // Read at once: the close itself wrote it.
  const std::string text = Place::read(place.state_file("tovalin4"));
  const bool kept = text.find("\nregister 7 42\n") != std::string::npos;
  std::_Exit(!stored ? 3 : !still_running ? 4 : !closed ? 6 : kept ? 0 : 5);
}

// The child runs this test again from its start, with a place of its own.
TEST(State, AClosingWhileTheMacroRunsKeepsWhatItStored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Place place;
  // The first store is written at once. The second, made as soon as the file
  // shows the first, waits for the writer's next turn, and the close comes
  // before that: only the close itself can have written it.
  place.write_macro("PROGRAM2.CAL",
                    "'SET 8 1'\n"
                    "file = value('XDG_STATE_HOME', , 'ENVIRONMENT')'/tovalin/tovalin4.state'\n"
                    "do until pos('register 8 1', charin(file, 1, 1000)) > 0\n"
                    "  call stream file, 'c', 'close'\n"
                    "end\n" +
                        std::string(store_and_loop));
  EXPECT_EXIT(close_while_the_macro_runs(place), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace state_test
