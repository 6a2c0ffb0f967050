// What the console tests share: a folder of small fixture macros that is the
// current directory while it lives, and the real tovalin6 keypad with its
// console window on the headless backend.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/pm.h"
#include "tests/support/work_folder.h"
#include "shell/program.h"

namespace console_test {

class Folder : public test_support::WorkFolder {
 public:
  Folder();  // the standard fixture macros
};

class Tovalin6 {
 public:
  Tovalin6();
  ~Tovalin6();  // closes the window if the test has not
  Tovalin6(const Tovalin6&) = delete;
  Tovalin6& operator=(const Tovalin6&) = delete;

  // Clicks each key (labels as they read now, or #ID, separated by blanks)
  // and lets it settle; gives the displays after each, "!" marking an alarm.
  std::string press(std::string_view keys);
  // Delivers messages until the program is idle or the console waits for a
  // line (its title says so).
  void settle();
  // The user types `line` into the console's input line and presses Enter.
  void answer(std::string_view line);
  bool waiting_for_input() const;

  std::string display() const;
  std::string label(os2::USHORT id) const;
  std::vector<std::string> console_lines() const;
  // The console lines since the last call (the notices included).
  std::vector<std::string> new_console_lines();
  os2::HWND console_frame() const;
  os2::HWND control(std::string_view label) const;
  // Closes the keypad as the window manager would and ends the program.
  void close();

 private:
  shell::Session session_;
  os2::HWND client_ = 0;
  bool open_ = false;
  std::size_t seen_ = 0;
};

// The notice lines the console shows around a run on the runner thread.
std::string start_notice();
inline constexpr std::string_view end_notice = "--- run ended ---";

void wait_until_quiet();

}  // namespace console_test
