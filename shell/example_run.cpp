/*
 * Forks a child that clicks the keys on the headless keypad inside a temporary folder, then judges
 * the run by its wait status and captured output. run_example builds the folder and copies the
 * macros; child turns its streams and environment to that folder and calls drive; wait_for
 * collects the status and kills the process group if the limit passes. The output files are read
 * after the wait and before Scratch's destructor removes them. A run that fails leaves `ran` false
 * and says why in `trouble`.
 */
#include "shell/example_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "shell/headless_drive.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Removes the run's folder whatever happens to the run.
struct Scratch {
  fs::path path;
  ~Scratch() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// In the child: never returns.
[[noreturn]] void child(const Program& program, const fs::path& scratch, const std::vector<std::string>& keys) {
  setpgid(0, 0);  // so that what a macro starts ends with it
  const int in = open("/dev/null", O_RDONLY);
  const int out = open((scratch / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open((scratch / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // 125 is none of drive's own results (0, 1 and 2), so a failed set-up shows up in the parent as
  // "the calculator failed (status 125)".
  if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(125);
  // Must be set before drive starts the program, so that state is looked for in the run's folder.
  setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
  // An example never opens an editor.
  setenv("TOVALIN_EDITOR", "false", 1);
  if (chdir((scratch / "macros").c_str()) != 0) _exit(125);
  const std::vector<std::string_view> words(keys.begin(), keys.end());
  const int status = drive(program, words, stdout);
  // _exit does not flush stdio, so output still buffered would be lost without these two calls.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}

// Waits for the child at most `limit_seconds`; kills its group after that.
// Returns the wait status, or -1 when it was killed for its time.
int wait_for(pid_t pid, int limit_seconds) {
  // A pidfd becomes readable when the process ends, which lets poll wait for the child with a time
  // limit; waitpid has none.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool late = false;
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    int ready;
    do ready = poll(&p, 1, limit_seconds * 1000);
    while (ready < 0 && errno == EINTR);
    close(pidfd);
    late = ready == 0;
  }
  // A negative pid signals the whole group, whose id is the child's pid since its setpgid(0, 0).
  if (late) kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!late) kill(-pid, SIGKILL);  // what the macros left running
  return late ? -1 : status;
}

}  // namespace

ExampleOutcome run_example(const Program& program, const fs::path& folder, const std::vector<std::string>& keys,
                           int limit_seconds, const fs::path& base) {
  ExampleOutcome outcome;
  std::error_code error;
  std::string name = (fs::temp_directory_path(error) / "tovalin-check-XXXXXX").string();
  if (error || mkdtemp(name.data()) == nullptr) {
    outcome.trouble = "cannot make a folder for the run";
    return outcome;
  }
  // From here on each return removes the folder. The child leaves by _exit, which runs no
  // destructors, so it does not delete the folder while the parent still needs it.
  Scratch scratch{name};
  fs::create_directory(scratch.path / "macros", error);
  if (!error) fs::create_directory(scratch.path / "state", error);
  // The order matters: `folder` comes second and overwrites, so its file replaces one of the same
  // name from `base`. An empty `base` is skipped, and subfolders are not copied.
  for (const fs::path& from : {base, folder}) {
    if (from.empty() || error) continue;
    for (const auto& entry : fs::directory_iterator(from, error)) {
      std::error_code one;
      if (entry.is_regular_file(one))
        fs::copy_file(entry.path(), scratch.path / "macros" / entry.path().filename(),
                      fs::copy_options::overwrite_existing, one);
    }
  }
  if (error) {
    outcome.trouble = "cannot copy " + folder.string() + ": " + error.message();
    return outcome;
  }
  // Text still buffered at the fork would be copied into the child and written a second time, into
  // the run's own output files.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    outcome.trouble = "cannot start a calculator";
    return outcome;
  }
  if (pid == 0) child(program, scratch.path, keys);
  const int status = wait_for(pid, limit_seconds);
  outcome.errors = lines_of(scratch.path / "err");
  // The key lines only: tovalin6's console writes its lines there too.
  std::size_t key_lines = 0;
  for (const std::string& line : lines_of(scratch.path / "out")) {
    const std::size_t first_tab = line.find('\t');
    const std::size_t second_tab = first_tab == std::string::npos ? first_tab : line.find('\t', first_tab + 1);
    // A key line has exactly two tabs, as in "=", tab, "5", tab, "ok"; lines with fewer or more
    // are passed over.
    if (second_tab == std::string::npos || line.find('\t', second_tab + 1) != std::string::npos) continue;
    const std::string_view sound = std::string_view(line).substr(second_tab + 1);
    if (sound != "ok" && sound != "alarm") continue;
    // Overwritten by each key line, so the last key's display is what remains.
    outcome.display = line.substr(first_tab + 1, second_tab - first_tab - 1);
    ++key_lines;
  }
  if (status == -1) {
    outcome.trouble = "it did not end within " + std::to_string(limit_seconds) + " seconds";
  } else if (!WIFEXITED(status)) {
    outcome.trouble = "the calculator ended by signal " + std::to_string(WTERMSIG(status));
  } else if (WEXITSTATUS(status) == 2) {
    // drive returns 2 when a key, a tape line or a menu item is not found.
    outcome.trouble = "the keypad has not every key of it";
  } else if (WEXITSTATUS(status) != 0 || key_lines != keys.size() + 1) {
    outcome.trouble = "the calculator failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
  } else {
    outcome.ran = true;
  }
  return outcome;
}

}  // namespace shell
