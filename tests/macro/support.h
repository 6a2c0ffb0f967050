// What the macro calculator tests share: a temporary folder of fixture macros
// that is the current directory while it lives, and the real tovalin4 keypad
// on the headless backend, clicked the way a mouse would.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pm/pm.h"
#include "tests/support/work_folder.h"
#include "shell/program.h"

namespace macro_test {

using Macros = std::vector<std::pair<std::string_view, std::string_view>>;

// The fixture macros most tests use; each test may replace or remove some.
const Macros& standard_macros();

class Folder : public test_support::WorkFolder {
 public:
  explicit Folder(const Macros& macros);
};

// The running tovalin4 keypad. Everything a click starts is run to its end
// before press() returns.
class Keypad {
 public:
  Keypad();
  ~Keypad();  // closes the window if a test has not
  Keypad(const Keypad&) = delete;
  Keypad& operator=(const Keypad&) = delete;

  // Clicks each key (labels as they read now, separated by blanks) in turn
  // and gives what the display showed after each, "!" marking an alarm.
  std::string press(std::string_view keys);
  // Clicks all keys at once, then lets everything run: later keys arrive
  // while the runs of earlier ones are still pending.
  void press_at_once(std::string_view keys, int button = 1);
  void right_click(std::string_view label);
  // A click whose messages are only posted, and the delivery of what is queued
  // now without waiting for other threads (an editor may be open).
  void click(std::string_view label, int button = 1);
  void dispatch_queued();
  std::string display() const;
  std::string label(os2::USHORT id) const;
  int alarms() const;
  void settle();
  // Closes the window as the window manager would; true once WM_QUIT came.
  bool close();
  os2::HWND client() const { return client_; }
  os2::HWND control(std::string_view label) const;

 private:
  shell::Session session_;
  os2::HWND client_ = 0;
  bool open_ = false;
};

// Blocks until every thread of the program is idle.
void wait_until_quiet();

}  // namespace macro_test
