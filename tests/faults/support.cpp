#include "tests/faults/support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "tests/support/spawn_words.h"
#include "tests/support/state_home.h"

namespace faults {

namespace fs = std::filesystem;
using namespace os2;

Folder::Folder() {
  std::string name = (fs::temp_directory_path() / "tovalin-faults-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  path_ = name;
  for (const auto& entry : fs::directory_iterator(TOVALIN_SOURCE_DIR "/macros"))
    if (entry.path().extension() == ".CAL") fs::copy_file(entry.path(), path_ / entry.path().filename());
}

Folder::~Folder() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

void Folder::write(std::string_view name, std::string_view text) const {
  std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << text;
}

std::string Folder::script(std::string_view name, std::string_view body) const {
  write(name, "#!/bin/sh\n" + std::string(body) + "\n");
  fs::permissions(path_ / name, fs::perms::owner_all);
  return (path_ / name).string();
}

namespace {

const char* driver() {
  const char* named = std::getenv("TOVALIN_KEYS");
  return named != nullptr ? named : TOVALIN_BINARY_DIR "/tovalin-keys";
}

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "KEY<TAB>DISPLAY<TAB>ok|alarm" lines as "DISPLAY" or "DISPLAY!".
std::string displays_of(const std::string& text) {
  std::string shown;
  for (const std::string& line : lines_of(text)) {
    const std::size_t first = line.find('\t'), second = line.rfind('\t');
    if (first == std::string::npos || second == first) continue;
    if (!shown.empty()) shown += ' ';
    shown += line.substr(first + 1, second - first - 1);
    if (line.substr(second + 1) == "alarm") shown += '!';
  }
  return shown;
}

}  // namespace

Driven drive(const Folder& folder, std::string_view keys, const std::vector<std::string>& settings,
             bool unprivileged) {
  // The timeout program ends a hung driver, so that a hang fails the test
  // instead of stopping the whole test run.
  std::vector<std::string> words{"timeout", "-s", "KILL", "120"};
  if (unprivileged && geteuid() == 0) {
    fs::permissions(folder.path(), fs::perms::all);
    words.insert(words.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  words.insert(words.end(), {driver(), "tovalin4"});
  std::istringstream labels{std::string(keys)};
  for (std::string label; labels >> label;) words.push_back(label);
  test_support::Words argv(std::move(words));
  // The caller's settings, then a state folder of this run's own.
  std::vector<std::string> settings_here(settings);
  settings_here.push_back(test_support::fresh_state_setting(unprivileged));
  test_support::Words envp(test_support::environment_with(std::move(settings_here)));

  const fs::path out = folder / ".out", err = folder / ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.get(), envp.get());
  posix_spawn_file_actions_destroy(&actions);
  Driven run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start the key driver " << driver();
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // timeout answers 124, or 128 + 9 after its KILL, when the driver hung.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.status = code == 124 || code == 137 ? -1 : code;
  run.displays = displays_of(read_all(out));
  run.errors = lines_of(read_all(err));
  fs::remove(out);
  fs::remove(err);
  return run;
}

int lines_with(const std::vector<std::string>& errors, std::string_view text) {
  int count = 0;
  for (const std::string& line : errors) count += line.find(text) != std::string::npos;
  return count;
}

Keypad::Keypad(const Folder& folder, const shell::Program& program)
    : previous_(fs::current_path()), program_(program) {
  fs::current_path(folder.path());
  pm::use_backend(pm::make_headless_backend());
  std::string error;
  test_support::use_fresh_state_home();  // nothing kept by an earlier keypad
  if (!shell::start_program(program, session_, error)) {
    ADD_FAILURE() << error;
    session_ = {};
    return;
  }
  client_ = WinWindowFromID(session_.frame, FID_CLIENT);
  settle();
}

Keypad::~Keypad() {
  if (started()) close();
  fs::current_path(previous_);
}

void Keypad::click(std::string_view label) {
  const HWND control = pm::find_by_text(client_, label);
  if (control == NULLHANDLE) ADD_FAILURE() << "no key \"" << label << "\"";
  pm::click(control, 1);
}

void Keypad::dispatch() {
  QMSG message{};
  while (WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) && message.msg != WM_QUIT) {
    WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_REMOVE);
    WinDispatchMsg(session_.hab, &message);
  }
}

void Keypad::settle() { pm::run_until_idle(session_.hab); }

std::string Keypad::display() const { return pm::text(WinWindowFromID(client_, 267)); }

bool Keypad::close() {
  pm::input_close(session_.frame);
  dispatch();
  QMSG message{};
  const bool quit = WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) && message.msg == WM_QUIT;
  shell::end_program(program_, session_);
  session_ = {};
  return quit;
}

}  // namespace faults
