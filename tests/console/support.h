// What the console tests share: a folder of small fixture macros that is the
// current directory while it lives, and the real tovalin6 keypad with its
// console window on the headless backend.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/pm.h"
#include "tests/support/program.h"
#include "tests/support/work_folder.h"

namespace console_test {

class Folder : public test_support::WorkFolder {
 public:
  Folder();  // the standard fixture macros
};

// The running tovalin6 keypad (tests/support/program.h). Labels are as they
// read now, or #ID.
class Tovalin6 : public test_support::RunningProgram {
 public:
  Tovalin6();

  // The user types `line` into the console's input line and presses Enter.
  void answer(std::string_view line);
  // settle() stops here too: a read keeps the runner busy until it is answered.
  bool waiting_for_input() const;

  std::vector<std::string> console_lines() const;
  // The console lines since the last call (the notices included).
  std::vector<std::string> new_console_lines();
  os2::HWND console_frame() const;

 private:
  std::size_t seen_ = 0;
};

// The notice lines the console shows around a run on the runner thread.
std::string start_notice();
inline constexpr std::string_view end_notice = "--- run ended ---";

using test_support::wait_until_quiet;

}  // namespace console_test
