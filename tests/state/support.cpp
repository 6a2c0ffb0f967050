/*
 * Runs the key driver as a child process in a throwaway pair of folders and turns its output into
 * displays, error lines and an exit status. Foreground and background runs share two steps: one
 * starts the child with its output sent to files in the macro folder, the other waits for it,
 * parses the files and deletes them. Files rather than pipes let a background run be read while it
 * goes on. A place must outlive its runs, as its destructor removes the folder those files are in.
 */
#include "tests/state/support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/environment.h"
#include "tests/support/file_text.h"
#include "tests/support/key_driver.h"
#include "tests/support/state_home.h"

namespace state_test {

namespace {

// "KEY<TAB>DISPLAY<TAB>ok|alarm" lines; tovalin6's console lines are not displays.
std::vector<std::string> displays_of(const std::string& text) {
  std::vector<std::string> shown;
  for (const std::string& line : test_support::lines_of(text)) {
    // For key 7, display 12 and ok, the tabs are at 1 and 4, so substr(2, 2) gives "12"; a line
    // with fewer than two tabs is skipped.
    const std::size_t first = line.find('\t'), second = line.rfind('\t');
    if (first == std::string::npos || second == first || line.starts_with("console\t")) continue;
    shown.push_back(line.substr(first + 1, second - first - 1));
  }
  return shown;
}

pid_t spawn(const Place& place, std::string_view program, std::string_view keys,
            const std::vector<std::string>& settings, const std::vector<std::string>& wrapper,
            const fs::path& out, const fs::path& err) {
  std::vector<std::string> words(wrapper);
  words.insert(words.end(), {test_support::key_driver(), std::string(program)});
  std::istringstream labels{std::string(keys)};
  for (std::string label; labels >> label;) words.push_back(label);
  // These pointers lead into the strings of words, which must not grow or change before the spawn.
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The caller's settings, then the place's state folder.
  std::vector<std::string> settings_here(settings);
  // Naming the folder here also keeps child_environment from adding a fresh one, which would hide
  // the state an earlier run left.
  settings_here.push_back("XDG_STATE_HOME=" + place.state_home().string());
  std::vector<std::string> variables = test_support::child_environment(settings_here);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, place.macros().c_str());
  // The child opens these before the wrapper runs, so a driver turned into nobody inherits files
  // it need not be able to open.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return -1;
  }
  return pid;
}

Driven collect(pid_t pid, const fs::path& out, const fs::path& err) {
  Driven run;
  // waitpid with -1 or 0 could reap some other child, so a failed start gives the default result
  // at once.
  if (pid <= 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.displays = displays_of(Place::read(out));
  run.errors = test_support::lines_of(Place::read(err));
  std::error_code ignored;
  fs::remove(out, ignored);
  fs::remove(err, ignored);
  return run;
}

}  // namespace

// Inside the test process's state root, so that it goes with the process
// even when a death test's child ends without destructors.
Place::Place(bool open_to_all)
    : root_(test_support::fresh_state_home(open_to_all)),
      macros_(root_ / "macros"),
      state_home_(root_ / "state") {
  fs::create_directory(macros_);
  fs::create_directory(state_home_);
  for (const auto& entry : fs::directory_iterator(TOVALIN_SOURCE_DIR "/macros"))
    if (entry.path().extension() == ".CAL") fs::copy_file(entry.path(), macros_ / entry.path().filename());
  if (open_to_all) {
    fs::permissions(macros_, fs::perms::all);
    fs::permissions(state_home_, fs::perms::all);
  }
}

Place::~Place() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

fs::path Place::state_file(std::string_view program) const {
  return state_home_ / "tovalin" / (std::string(program) + ".state");
}

void Place::write_macro(std::string_view name, std::string_view text) const {
  std::ofstream(macros_ / name, std::ios::binary | std::ios::trunc) << text;
}

void Place::write_state(std::string_view program, std::string_view text) const {
  fs::create_directories(state_home_ / "tovalin");
  fs::permissions(state_home_ / "tovalin", fs::perms::owner_all);
  std::ofstream(state_file(program), std::ios::binary | std::ios::trunc) << text;
}

std::string Place::read(const fs::path& file) {
  return test_support::file_text(file);
}

std::vector<std::string> as_nobody() {
  if (geteuid() != 0) return {};
  return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// The shell ignores the signal a write past the limit raises, and the
// driver inherits that, so the write fails with an error instead.
std::vector<std::string> with_file_limit(int blocks) {
  // The last sh becomes $0, leaving the driver's words as "$@"; exec keeps the pid, so the exit
  // status is the driver's own. The limit covers the redirected output files too.
  return {"sh", "-c", "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec \"$@\"", "sh"};
}

Driven drive(const Place& place, std::string_view program, std::string_view keys,
             const std::vector<std::string>& settings, const std::vector<std::string>& wrapper) {
  // Fixed names: two calls in one place must not overlap.
  const fs::path out = place.macros() / ".out", err = place.macros() / ".err";
  return collect(spawn(place, program, keys, settings, wrapper, out, err), out, err);
}

Running::Running(const Place& place, std::string_view program, std::string_view keys) {
  // Counts across all instances, so background runs in one place keep separate files.
  static int started = 0;
  const std::string n = std::to_string(++started);
  out_ = place.macros() / (".out-" + n);
  err_ = place.macros() / (".err-" + n);
  pid_ = spawn(place, program, keys, {}, {}, out_, err_);
}

Running::~Running() {
  if (pid_ > 0) {
    kill_hard();
    wait();
  }
}

void Running::kill_hard() { send(SIGKILL); }

void Running::send(int signal) {
  // kill with -1 would signal every process it may, so nothing is sent after wait or a failed
  // start.
  if (pid_ > 0) ::kill(pid_, signal);
}

std::vector<std::string> Running::lines() const {
  std::vector<std::string> lines;
  std::istringstream text(Place::read(out_));
  // The last line may be cut short while the driver is still writing; after wait the file is gone
  // and the result is empty.
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

Driven Running::wait() {
  Driven run = collect(pid_, out_, err_);
  // A second wait then returns the default result, and the destructor cannot signal a pid the
  // system has reused.
  pid_ = -1;
  return run;
}

}  // namespace state_test
