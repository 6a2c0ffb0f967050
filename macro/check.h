// `PROGRAM --check [DIR [NAME...]]`: every macro's examples (shell/examples.h),
// each run in a fresh calculator headless (shell/example_run.h). DIR is the
// user's macro folder when not given; NAMEs pick macros (an edit checks the
// one edited). It prints a line per macro, the failed examples under it, and
// last "N passed, M failed"; its status is 0 only when nothing failed. It
// changes no file of DIR (beyond the shipped update of the user's own macro
// folder, macro_folder.h) and writes no state.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace macro {

struct MacroVerdict {
  std::string name;
  bool has_examples = false;
  bool failed = false;
  std::vector<std::string> lines;  // the first says the verdict, the rest why
};

// The examples of one macro file of `folder`.
MacroVerdict check_macro(const shell::Program& program, const std::filesystem::path& folder,
                         std::string_view name);

// The option: words are DIR and NAMEs.
std::optional<int> run_check(const shell::Program& program, std::span<const std::string_view> words);

}  // namespace macro
