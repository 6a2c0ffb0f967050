// What the macro calculator tests share: a temporary folder of fixture macros
// that is the current directory while it lives, and the real tovalin4 keypad
// on the headless backend, clicked the way a mouse would.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pm/pm.h"
#include "tests/support/program.h"
#include "tests/support/work_folder.h"

namespace macro_test {

using Macros = std::vector<std::pair<std::string_view, std::string_view>>;

// The fixture macros most tests use; each test may replace or remove some.
const Macros& standard_macros();

class Folder : public test_support::WorkFolder {
 public:
  explicit Folder(const Macros& macros);
};

// The running tovalin4 keypad (tests/support/program.h). Everything a click
// starts is run to its end before press() returns.
class Keypad : public test_support::RunningProgram {
 public:
  Keypad();

  // Clicks all keys at once, then lets everything run: later keys arrive
  // while the runs of earlier ones are still pending.
  void press_at_once(std::string_view keys, int button = 1);
  void right_click(std::string_view label);
  // A click whose messages are only posted (an editor may be open).
  void click(std::string_view label, int button = 1) { post_click(label, button); }
};

using test_support::wait_until_quiet;

// A whole key sequence on a fresh keypad with the standard macros, and what
// the display shows after each key ("!" marks a key refused with the alarm).
// The dispatch and entry tests are tables of these (key_sequence_test.cpp).
struct KeyCase {
  const char* keys;
  const char* displays;
};

class KeySequence : public testing::TestWithParam<KeyCase> {};

}  // namespace macro_test
