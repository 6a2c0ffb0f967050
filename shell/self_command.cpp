/*
 * Keeps one mutex-guarded list of words and, on request, spawns it with more words appended,
 * gathering the child's standard output through a pipe. While the list is empty, run_self spawns
 * nothing.
 */
#include "shell/self_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <filesystem>

extern char** environ;

namespace shell {
namespace {

std::mutex guard;
std::vector<std::string>& chosen() {
  static std::vector<std::string> words;
  return words;
}

}  // namespace

std::vector<std::string> self_command() {
  std::lock_guard lock(guard);
  return chosen();
}

std::string own_executable() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("/proc/self/exe") : exe.string();
}

void set_self_command(std::vector<std::string> words) {
  std::lock_guard lock(guard);
  chosen() = std::move(words);
}

Captured run_self(const std::vector<std::string>& words) {
  std::vector<std::string> all = self_command();
  Captured captured;
  if (all.empty()) return captured;
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must stay unchanged until the spawn.
  for (std::string& word : all) argv.push_back(word.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  // The dup2 onto 1 drops close-on-exec, so the child keeps the pipe only as its standard output.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return captured;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this end still open here, the read below would never see end of file.
  close(pipe_fds[1]);
  if (spawned == 0) {
    char buffer[4096];
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    for (;;) {
      const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      captured.out.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit code 3 gives 3; death by a signal gives -1.
    captured.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(pipe_fds[0]);
  return captured;
}

}  // namespace shell
