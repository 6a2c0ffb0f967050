// What the keyboard tests share: one of the four programs running in a
// folder of its own (tests/support/program.h), driven by keys typed on the
// keyboard or by clicks, with every WM_COMMAND and WM_CONTROL that reaches
// its calculator window recorded on the way.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/pm.h"
#include "shell/program.h"
#include "tests/support/program.h"
#include "tests/support/work_folder.h"

namespace keyboard_test {

// A key as the display's keyboard gives it to the core.
struct Stroke {
  os2::USHORT flags;
  os2::USHORT character;
  os2::USHORT virtual_key;
};
constexpr Stroke ch(char c) { return {os2::KC_CHAR, static_cast<os2::USHORT>(c), 0}; }
constexpr Stroke ctrl(char c) { return {os2::KC_CHAR | os2::KC_CTRL, static_cast<os2::USHORT>(c), 0}; }
constexpr Stroke vk(os2::USHORT key, os2::USHORT character = 0) {
  return {static_cast<os2::USHORT>(os2::KC_VIRTUALKEY | (character ? os2::KC_CHAR : 0)), character, key};
}
constexpr Stroke escape = vk(os2::VK_ESC, 0x1b);

struct Command {
  os2::ULONG msg;  // WM_COMMAND or WM_CONTROL
  os2::USHORT id;
  os2::USHORT source;  // WM_COMMAND: CMDSRC_*; WM_CONTROL: the notification
  bool operator==(const Command&) const = default;
};
inline void PrintTo(const Command& c, std::ostream* out) {
  *out << (c.msg == os2::WM_COMMAND ? "WM_COMMAND " : "WM_CONTROL ") << c.id << " source " << c.source;
}

const shell::Program& program_named(std::string_view name);

using Files = std::vector<std::pair<std::string, std::string>>;  // name, text

// The shipped macros and programs, with `files` written over them.
class Folder : public test_support::WorkFolder {
 public:
  explicit Folder(const Files& files = {});
};

// A program with a recorder of the commands its calculator window gets.
class Program : public test_support::RunningProgram {
 public:
  explicit Program(std::string_view name);

  // Clicks the keys (labels as they read now, blank-separated) one by one,
  // each run to its end.
  void click(std::string_view labels) { press(labels); }
  // Types one key, run to its end.
  void type(const Stroke& stroke);
  // Posts without delivering anything: for keys that must meet a run.
  void click_only(std::string_view label) { post_click(label); }
  void type_only(const Stroke& stroke);

  const std::vector<Command>& commands() const;
  void forget_commands();
};

// A halt cannot reach a looping macro under ThreadSanitizer: it holds a
// signal back until its thread next calls into the C library, which a macro
// looping inside the interpreter never does.
#if defined(__SANITIZE_THREAD__)
constexpr bool signals_held_back = true;
#else
constexpr bool signals_held_back = false;
#endif

using test_support::wait_until_quiet;

}  // namespace keyboard_test
