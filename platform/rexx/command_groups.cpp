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

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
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
std::atomic<void (*)(std::string_view)> g_sink{nullptr};

// Hands each line read from `fd` to the sink until every writer has closed
// its end; then closes `fd`.
void forward_lines(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
      if (auto sink = g_sink.load()) sink(std::string_view(pending).substr(0, end));
  }
  if (!pending.empty())
    if (auto sink = g_sink.load()) sink(pending);
  close(fd);
}

struct Groups {
  std::mutex lock;
  std::vector<pid_t> leaders;  // may have ended meanwhile
};
Groups& groups() { return dos::immortal<Groups>(); }

namespace {

// A command's output pipe while the interpreter forks it, on the forking
// thread: made before the fork, its ends taken by the child and the parent.
constinit thread_local int t_output[2] = {-1, -1};

// The reader of the last command's output on this thread, until the
// interpreter waits for that command (waitpid below): the command has not
// ended for the macro before everything it wrote has reached the sink.
constinit thread_local pthread_t t_reader{};
constinit thread_local bool t_reading = false;

void* read_output(void* fd) {
  forward_lines(static_cast<int>(reinterpret_cast<std::intptr_t>(fd)));
  return nullptr;
}

void before_fork() {
  // A command forked before was never waited for here: its reader goes on alone.
  if (t_reading) pthread_detach(t_reader);
  t_reading = false;
  if (!run_in_progress() || g_sink.load() == nullptr || getpid() != g_program) return;
  if (pipe2(t_output, O_CLOEXEC) != 0) t_output[0] = t_output[1] = -1;
}

void in_parent() {
  if (t_output[0] < 0) return;
  close(t_output[1]);
  const int fd = t_output[0];
  t_output[0] = t_output[1] = -1;
  if (pthread_create(&t_reader, nullptr, read_output, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd))) == 0)
    t_reading = true;
  else
    close(fd);
}

// In the child of a fork: only one made while a macro runs on the forking
// thread of this program is the interpreter's command (a fork inside the
// command stays in the command's group).
void in_child() {
  t_reading = false;  // the reader is the parent's
  if (!run_in_progress() || getppid() != g_program) return;
  if (t_output[1] >= 0) {
    dup2(t_output[1], STDOUT_FILENO);
    dup2(t_output[1], STDERR_FILENO);
    close(t_output[0]);
    close(t_output[1]);
  }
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

// Before the command is waited for (and while it is still a child of ours,
// so that a halt still reaches its group): all its output, up to the end
// that it and all it started close, goes to the sink.
void finish_output() {
  if (!t_reading) return;
  t_reading = false;
  pthread_join(t_reader, nullptr);
}

void watch_forks() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_program = getpid();
    pthread_atfork(before_fork, in_parent, in_child);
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

void send_output_to(void (*sink)(std::string_view line)) { g_sink.store(sink); }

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
  // Its output to the sink, read here until the command and all it started
  // have closed their ends.
  int output[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (own_group && rexx::command_groups::g_sink.load() != nullptr && pipe2(output, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  }
  pid_t child = -1;
  const int error = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (output[1] >= 0) close(output[1]);
  if (error != 0) {
    if (output[0] >= 0) close(output[0]);
    errno = error;
    return -1;
  }
  if (own_group) {
    auto& g = groups();
    std::lock_guard guard(g.lock);
    g.leaders.push_back(child);
  }
  if (output[0] >= 0) rexx::command_groups::forward_lines(output[0]);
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

// The interpreter waits for the command it forked here. (The C library's
// waitpid is wait4 without the resource usage.)
extern "C" pid_t waitpid(pid_t child, int* status, int options) {
  if (child > 0 && getpid() == rexx::command_groups::g_program) rexx::command_groups::finish_output();
  return wait4(child, status, options, nullptr);
}
