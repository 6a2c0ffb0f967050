/*
 * Runs the key driver once under a time limit, in a folder the caller names, and waits for it to
 * end. Input, output and errors pass through three dot files there, removed before the result is
 * returned, so two runs in one folder must not overlap. The output is kept whole and also split
 * into key lines, from which a one-line summary of the displays can be made.
 */
#include "tests/support/key_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/environment.h"
#include "tests/support/file_text.h"
#include "tests/support/state_home.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The result points into the strings of words, so the caller must keep that vector alive and
// unchanged until the spawn.
std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> all;
  for (auto& word : words) all.push_back(word.data());
  all.push_back(nullptr);
  return all;
}

// A key line has the key before its first tab and the sound after its last;
// a console line ("console<TAB>TEXT") has one tab.
std::optional<DriverLine> key_line(const std::string& line) {
  // Cutting at the first and last tab keeps a tab inside the display as part of it.
  const std::size_t first = line.find('\t'), last = line.rfind('\t');
  if (first == std::string::npos || last == first) return std::nullopt;
  return DriverLine{line.substr(0, first), line.substr(first + 1, last - first - 1), line.substr(last + 1)};
}

}  // namespace

const char* key_driver() {
  const char* named = std::getenv("TOVALIN_KEYS");
  return named != nullptr ? named : TOVALIN_BINARY_DIR "/tovalin-keys";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line, but blank lines between others are kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string DriverRun::displays() const {
  std::string shown;
  // Displays 12 and 5, the second with an alarm, give "12 5!".
  for (const DriverLine& line : lines) {
    if (!shown.empty()) shown += ' ';
    shown += line.display;
    if (line.sound == "alarm") shown += '!';
  }
  return shown;
}

DriverRun run_key_driver(const fs::path& folder, std::string_view program,
                         const std::vector<std::string>& keys, const DriverOptions& options) {
  // timeout answers 124, or 128 + 9 after its KILL, when the driver hung.
  std::vector<std::string> words{"timeout", "-s", "KILL", "120"};
  // Only root can change ids. timeout stays outside setpriv and so remains root, able to kill the
  // driver it started as nobody.
  if (options.unprivileged && geteuid() == 0) {
    fs::permissions(folder, fs::perms::all);
    words.insert(words.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  words.insert(words.end(), {key_driver(), std::string(program)});
  words.insert(words.end(), keys.begin(), keys.end());
  std::vector<char*> argv = pointers(words);
  std::vector<std::string> settings = options.settings;
  // nobody must be able to write its state.
  const bool state_named = std::any_of(settings.begin(), settings.end(),
                                       [](const std::string& s) { return s.starts_with("XDG_STATE_HOME="); });
  // Must come before child_environment, which would otherwise add a state folder not opened to
  // nobody.
  if (options.unprivileged && !state_named) settings.push_back(fresh_state_setting(true));
  std::vector<std::string> variables = child_environment(settings);
  std::vector<char*> envp = pointers(variables);

  const fs::path in = folder / ".in", out = folder / ".out", err = folder / ".err";
  // The temporary stream closes at the end of this statement, so the input is complete before the
  // child opens it.
  std::ofstream(in, std::ios::binary) << options.input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (options.errors_in_output) {
    // Needs descriptor 1 opened first. Both then share one file offset, so the texts interleave as
    // written; .err is not created and errors stays empty.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  DriverRun run;
  if (spawned != 0) ADD_FAILURE() << "cannot start the key driver " << key_driver();
  if (spawned == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A hang and a death by signal thus both give -1.
    run.status = code == 124 || code == 137 ? -1 : code;
  }
  run.output = file_text(out);
  // Lines that are not key lines remain in output only.
  for (const std::string& line : lines_of(run.output))
    if (auto parsed = key_line(line)) run.lines.push_back(*parsed);
  run.errors = lines_of(file_text(err));
  std::error_code ignored;
  for (const fs::path& file : {in, out, err}) fs::remove(file, ignored);
  return run;
}

DriverRun run_key_driver(const fs::path& folder, std::string_view program, std::string_view keys,
                         const DriverOptions& options) {
  // A label cannot hold a blank here; such a key needs the overload that takes a vector.
  std::vector<std::string> words;
  std::istringstream labels{std::string(keys)};
  for (std::string label; labels >> label;) words.push_back(label);
  return run_key_driver(folder, program, words, options);
}

}  // namespace test_support
