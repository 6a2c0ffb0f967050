// A command a macro starts (ADDRESS SYSTEM, COMMAND) outlives neither a halt
// of its run nor the program: the macro's shell writes its own id and then
// waits for hours; after the halt, or once the program has closed its
// window and ended, that process is gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "macro/programs.h"
#include "macro/state.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

// Waits for the event, on a deadline (the clock only bounds a hang).
template <class Holds>
bool eventually(Holds holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The id the command wrote, once it has; 0 before.
pid_t written_pid(const Folder& folder) {
  std::ifstream in(folder / "command.pid");
  long pid = 0;
  return in >> pid ? static_cast<pid_t>(pid) : 0;
}

bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

struct Command {
  const char* name;
  const char* macro;
};
void PrintTo(const Command& c, std::ostream* out) { *out << c.name; }

const Command commands[] = {
    {"address system", "address system 'echo $$ > command.pid.new && mv command.pid.new command.pid && exec sleep 987651'\nreturn 5\n"},
    {"address command",
     "address command 'sh -c \"echo $$ > command.pid.new && mv command.pid.new command.pid && exec sleep 987651\"'\n"
     "return 5\n"},
};

class Commands : public testing::TestWithParam<Command> {};

TEST_P(Commands, EndWithAHaltOfTheirRun) {
  if (signals_held_back) GTEST_SKIP() << "the halt signal waits for the next C library call under ThreadSanitizer";
  Folder folder;
  folder.write("PROGRAM1.CAL", GetParam().macro);
  Keypad keypad(folder, macro::tovalin4_program);
  ASSERT_TRUE(keypad.started());
  keypad.click("P1");
  keypad.dispatch();
  pid_t pid = 0;
  ASSERT_TRUE(eventually([&] {
    keypad.dispatch();
    return (pid = written_pid(folder)) > 0;
  }));
  keypad.escape();
  keypad.settle();
  EXPECT_FALSE(macro::state.run_pending);
  EXPECT_EQ(keypad.display(), "Error");
  EXPECT_TRUE(eventually([&] { return gone(pid); })) << pid;
  for (const char* key : {"C", "2", "+", "3", "="}) keypad.click(key);
  keypad.settle();
  EXPECT_EQ(keypad.display(), "5");
  EXPECT_TRUE(keypad.close());
}

// In a process of its own, which closes its window while the command runs
// and ends as the program does.
[[noreturn]] void close_while_the_command_runs(const Folder& folder) {
  alarm(60);
  Keypad keypad(folder, macro::tovalin4_program);
  keypad.click("P1");
  keypad.dispatch();
  const bool started = eventually([&] {
    keypad.dispatch();
    return written_pid(folder) > 0;
  });
  keypad.close();
  std::exit(started ? 0 : 3);
}

TEST_P(Commands, EndWithTheProgram) {
  Folder folder;
  folder.write("PROGRAM1.CAL", GetParam().macro);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) close_while_the_command_runs(folder);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const pid_t pid = written_pid(folder);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(eventually([&] { return gone(pid); })) << pid;
}

INSTANTIATE_TEST_SUITE_P(Faults, Commands, testing::ValuesIn(commands));

}  // namespace
}  // namespace faults
