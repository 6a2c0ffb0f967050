// The versions of the macros, kept in the state folder
// ($XDG_STATE_HOME/tovalin/versions/NAME/): before an edited macro is read
// again, the text it replaces is kept there, the last 20 of each macro.
// `PROGRAM --revert NAME` puts back the newest kept version (and drops it,
// so that the next one goes a step further back), `--revert NAME --shipped`
// the shipped text; each keeps the text it replaces as a version too.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace macro {

inline constexpr std::size_t kept_versions = 20;

// Keeps `text` as the newest version of `name` (not when it equals the
// newest already kept). False with one line in `error` when it cannot.
bool keep_version(std::string_view name, std::string_view text, std::string& error);

// The newest version an edit kept, if any.
std::optional<std::string> newest_version(std::string_view name);

// The canonical name of a macro file ("plus.cal" is "PLUS.CAL"), or nullopt.
std::optional<std::string> macro_file_name(std::string_view word);

// What a revert did: its exit status, its line for the user, and whether
// the file changed.
struct Reverted {
  int status;
  std::string said;
  bool changed;
};
// Puts back the previous (or the shipped) text of `name` in `folder`; a key
// set's file is `in_folder` there and in the shipped folder (sets/NAME/FILE),
// its versions are kept under `name`, as an edit keeps them.
Reverted revert_text(const std::filesystem::path& folder, std::string_view name, bool shipped,
                     std::string_view in_folder = {});

// As revert_text; the line for the user goes to standard error.
// Puts back the previous (or the shipped) text of `name` in `folder`; the
// lines for the user go to standard error. The exit status.
int revert_macro(const std::filesystem::path& folder, std::string_view name, bool shipped);

// The option: NAME [--shipped], in the current folder.
std::optional<int> run_revert(const shell::Program& program, std::span<const std::string_view> words);

}  // namespace macro
