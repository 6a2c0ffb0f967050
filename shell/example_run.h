// One example run in a fresh calculator: a child process of its own, in a
// copy of the macro folder, with a state folder of its own, so that nothing
// the run does (a macro that writes files, the registers, the tape) reaches
// the folder checked or the user's state. The child runs the calculator
// headless (headless_drive.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/program.h"

namespace shell {

struct ExampleOutcome {
  bool ran = false;                 // the calculator started and took every key
  std::string display;              // after the last key
  std::vector<std::string> errors;  // what it said on standard error
  std::string trouble;              // why it did not run, when !ran
};

// The folder's files are copied (over those of `base`, when given: a key
// set's folder over the macros it is laid on); the keys are clicked in order.
// A run that does not end within `limit_seconds` is killed and said so.
ExampleOutcome run_example(const Program& program, const std::filesystem::path& folder,
                           const std::vector<std::string>& keys, int limit_seconds = 30,
                           const std::filesystem::path& base = {});

}  // namespace shell
