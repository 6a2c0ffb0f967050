// What the fault tests share: a folder of their own with copies of the
// shipped macros, the key driver run in it as a user would run the program
// (its display lines and its standard error kept apart), and the tovalin4
// keypad in this process for the faults the driver cannot reach.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"
#include "tests/support/program.h"
#include "tests/support/work_folder.h"

namespace faults {

// Under the sanitizers a REXX call level takes several times the stack and
// heap, so deep recursion and memory figures are the normal build's only;
// under ThreadSanitizer a halt signal waits for its thread's next C library
// call, which a macro looping inside the interpreter never makes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool normal_build = false;
#else
inline constexpr bool normal_build = true;
#endif
#if defined(__SANITIZE_THREAD__)
inline constexpr bool signals_held_back = true;
#else
inline constexpr bool signals_held_back = false;
#endif

// Copies macros/*.CAL; not the current directory (the driver runs in it).
class Folder : public test_support::WorkFolder {
 public:
  Folder();
  // An executable shell script, for an editor.
  std::string script(std::string_view name, std::string_view body) const;
};

struct Driven {
  int status = -1;  // the exit status; -1 when it did not exit (killed, or hung and stopped)
  // What the display showed: the start and then each key, blank-separated,
  // "!" marking an alarm, as "0 2 2 3 5".
  std::string displays;
  std::vector<std::string> errors;  // the lines on standard error
};

// Runs the key driver with tovalin4 and the keys in `folder`, with the
// environment variables `settings` ("NAME=value") added; as the user nobody
// when `unprivileged` and this process is root, for whom every file is
// readable (tests/support/key_driver.h).
Driven drive(const Folder& folder, std::string_view keys, const std::vector<std::string>& settings = {},
             bool unprivileged = false);
// The lines of `errors` that contain `text`.
int lines_with(const std::vector<std::string>& errors, std::string_view text);

// Makes a folder the current directory while it lives.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// A keypad in this process (tests/support/program.h), with `folder` the
// current directory, for faults that need a hand between the keys. Clicks
// are only posted; dispatch() delivers what is queued now without waiting
// for other threads, so a run may still be going on.
class Keypad : private InFolder, public test_support::RunningProgram {
 public:
  Keypad(const Folder& folder, const shell::Program& program)
      : InFolder(folder.path()), RunningProgram(program) {}

  void click(std::string_view label) { post_click(label); }
  void dispatch() { dispatch_queued(); }
  void escape();  // typed, as the keyboard gives it
};

}  // namespace faults
