// Command groups (command_groups.h). The child's hook may only make
// async-signal-safe calls: setpgid and a write into a pipe, which the parent
// drains whenever it ends groups.
#include "platform/rexx/command_groups.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/immortal.h"
#include "platform/rexx/thread_setup.h"

extern char** environ;

namespace rexx::command_groups {
namespace {

constexpr auto kGrace = std::chrono::seconds(2);

int g_pipe[2] = {-1, -1};

}  // namespace

pid_t g_program = 0;  // this program's process, not a child forked for a command

struct Groups {
  std::mutex lock;
  std::vector<pid_t> leaders;  // may have ended meanwhile
};
Groups& groups() { return dos::immortal<Groups>(); }

namespace {

// In the child of a fork: only one made while a macro runs on the forking
// thread is the interpreter's command.
void in_child() {
  if (!run_in_progress()) return;
  setpgid(0, 0);
  const pid_t self = getpid();
  [[maybe_unused]] const ssize_t ignored = write(g_pipe[1], &self, sizeof self);
}

// With the lock held: the leaders told since the last look.
void drain(Groups& g) {
  pid_t leader = 0;
  while (read(g_pipe[0], &leader, sizeof leader) == static_cast<ssize_t>(sizeof leader)) g.leaders.push_back(leader);
}

// The leader is a child of ours, not yet waited for, and still leads its
// group: its id cannot belong to anyone else.
bool ours(pid_t leader) {
  std::ifstream stat("/proc/" + std::to_string(leader) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  char state = 0;
  long parent = 0, group = 0;
  if (std::sscanf(text.c_str() + close + 1, " %c %ld %ld", &state, &parent, &group) != 3) return false;
  return parent == getpid() && group == leader;
}

void end_all_at_the_end() { end_all(true); }

}  // namespace

void watch_forks() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_program = getpid();
    pthread_atfork(nullptr, nullptr, in_child);
    std::atexit(end_all_at_the_end);  // the window closed while a command ran
  });
}

void end_all(bool at_once) {
  std::vector<pid_t> ending;
  {
    Groups& g = groups();
    std::lock_guard guard(g.lock);
    if (g_pipe[0] < 0) return;
    drain(g);
    std::erase_if(g.leaders, [](pid_t leader) { return !ours(leader); });
    ending = g.leaders;
  }
  if (ending.empty()) return;
  for (const pid_t leader : ending) kill(-leader, at_once ? SIGKILL : SIGTERM);
  if (at_once) return;
  // One that ignores SIGTERM is ended for good a moment later.
  std::thread([ending] {
    std::this_thread::sleep_for(kGrace);
    for (const pid_t leader : ending)
      if (ours(leader)) kill(-leader, SIGKILL);
  }).detach();
}

void end_all_now() { end_all(true); }

}  // namespace rexx::command_groups

// The interpreter runs ADDRESS SYSTEM through system(), in a child it forks
// (which the fork hook made a group's leader) or in this process, where no
// fork hook sees system()'s own child: this system() is the C library's,
// except that a child of this process itself leads a group of its own and
// is known here until it has been waited for.
extern "C" int system(const char* command) {
  if (command == nullptr) return 1;  // there is a shell
  using rexx::command_groups::groups;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  const bool own_group = getpid() == rexx::command_groups::g_program;
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                            (own_group ? POSIX_SPAWN_SETPGROUP : 0));
  char sh[] = "sh", dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command), nullptr};
  pid_t child = -1;
  const int error = posix_spawn(&child, "/bin/sh", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    errno = error;
    return -1;
  }
  if (own_group) {
    auto& g = groups();
    std::lock_guard guard(g.lock);
    g.leaders.push_back(child);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      status = -1;
      break;
    }
  }
  if (own_group) {
    auto& g = groups();
    std::lock_guard guard(g.lock);
    std::erase(g.leaders, child);
  }
  return status;
}
