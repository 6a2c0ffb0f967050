// What the fault tests share: a folder of their own with copies of the
// shipped macros, the key driver run in it as a user would run the program
// (its display lines and its standard error kept apart), and the tovalin4
// keypad in this process for the faults the driver cannot reach.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/pm.h"
#include "shell/program.h"

namespace faults {

class Folder {
 public:
  Folder();  // copies macros/*.CAL; not the current directory
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  void write(std::string_view name, std::string_view text) const;
  // An executable shell script, for an editor.
  std::string script(std::string_view name, std::string_view body) const;

 private:
  std::filesystem::path path_;
};

struct Driven {
  int status = -1;  // the exit status; -1 when it did not exit (killed, or hung and stopped)
  // What the display showed: the start and then each key, blank-separated,
  // "!" marking an alarm, as "0 2 2 3 5".
  std::string displays;
  std::vector<std::string> errors;  // the lines on standard error
};

// Runs the key driver (TOVALIN_KEYS) with tovalin4 and the keys in `folder`,
// with the environment variables `settings` ("NAME=value") added; as the
// user nobody when `unprivileged` and this process is root, for whom every
// file is readable. A run that has not ended after two minutes counts as
// hung and is killed. Each run has a state folder of its own unless
// `settings` name one (XDG_STATE_HOME).
Driven drive(const Folder& folder, std::string_view keys, const std::vector<std::string>& settings = {},
             bool unprivileged = false);
// The lines of `errors` that contain `text`.
int lines_with(const std::vector<std::string>& errors, std::string_view text);

// A keypad in this process on the headless backend, made current directory
// `folder`, for faults that need a hand between the keys. Clicks are only
// posted; dispatch() delivers what is queued now without waiting for other
// threads, so a run may still be going on.
class Keypad {
 public:
  Keypad(const Folder& folder, const shell::Program& program);
  ~Keypad();
  Keypad(const Keypad&) = delete;
  Keypad& operator=(const Keypad&) = delete;

  bool started() const { return session_.frame != 0; }
  void click(std::string_view label);
  void dispatch();
  void settle();  // until every thread is quiet
  std::string display() const;
  // Closes as the window manager would and ends the program as its main
  // routine does; true once WM_QUIT came.
  bool close();

 private:
  std::filesystem::path previous_;
  const shell::Program& program_;
  shell::Session session_;
  os2::HWND client_ = 0;
};

}  // namespace faults
