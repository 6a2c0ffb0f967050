/*
 * Runs a program in a process of its own and returns its status with all it wrote, and turns a
 * folder into one text so that two states of it can be compared. Both outputs pass through
 * temporary files named by the test's process id, so only one run_program() at a time may be under
 * way in a process.
 */
#include "tests/check/support.h"
#include "tests/support/file_text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>

extern char** environ;

namespace check_test {

namespace fs = std::filesystem;

namespace {

}  // namespace

Run run_program(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder,
                const std::vector<std::string>& settings) {
  const fs::path out = fs::temp_directory_path() / ("check-out-" + std::to_string(getpid()));
  const fs::path err = fs::temp_directory_path() / ("check-err-" + std::to_string(getpid()));
  // A bare name is one of the built programs.
  std::vector<std::string> words{program.starts_with("/") ? program : std::string(TOVALIN_BINARY_DIR "/") + program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment;
  // An inherited variable that `settings` names is left out, so the child sees each of those names
  // with the test's value only.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string setting(*e);
    const std::string name = setting.substr(0, setting.find('='));
    if (std::none_of(settings.begin(), settings.end(),
                     [&](const std::string& s) { return s.substr(0, s.find('=')) == name; }))
      environment.push_back(setting);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  // These pointers lead into the strings of `words` and `environment`, so neither may change from
  // here until the spawn.
  std::vector<char*> argv, envp;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  Run run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // Waiting comes before the files are read, so the program has finished writing.
    waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, which no exit status can equal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = test_support::file_text(out);
  run.err = test_support::file_text(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

std::string snapshot(const fs::path& folder) {
  // The map sorts by name, because directory_iterator promises no order and two snapshots must
  // compare equal. What lies inside a subfolder is not looked at.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_regular_file() ? test_support::file_text(entry.path()) : "(not a file)";
  std::string text;
  for (const auto& [name, content] : files) text += "== " + name + "\n" + content;
  return text;
}

}  // namespace check_test
