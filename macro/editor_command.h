// Which editor a macro edit starts, and starting it: the command in
// TOVALIN_EDITOR, else VISUAL, else EDITOR, split into words as a POSIX shell
// splits them, with the file name as the last word. Only the splitting is
// shell-like: no variable, glob or command substitution happens, and no shell
// ever runs the command (the program start gets the words as they are).
#pragma once

#include <functional>
#include <string>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace macro::editor {

// The words of `command`: blanks separate words; '...' keeps everything
// literally; "..." keeps everything but a backslash before $ ` " \ and
// newline; a backslash outside quotes keeps the next character (before a
// newline it joins the lines). $, *, ;, `...` and the like stay literal
// characters. nullopt, with the reason in `error`, for an unterminated quote.
std::optional<std::vector<std::string>> split_words(std::string_view command, std::string& error);

// Which editor commands run in a terminal. TOVALIN_EDITOR runs as given: the
// user names exactly what to start (say "x-terminal-emulator -e vi" for a
// terminal editor). VISUAL and EDITOR are, by long custom, terminal editors,
// except for the few well-known graphical ones in editor_command.cpp.
bool is_terminal_editor(std::string_view variable, std::string_view program);

struct Plan {
  std::vector<std::string> argv;  // empty when there is no editor to start
  std::string variable;           // where the command came from
  bool in_new_terminal = false;   // wrapped in x-terminal-emulator -e
  std::string error;              // one line when argv is empty
};

// The argument vector that edits `file`. `lookup` reads the environment;
// `have_terminal` tells whether the calculator was started from a terminal.
Plan plan(const std::function<const char*(const char*)>& lookup, bool have_terminal, std::string_view file);

struct Outcome {
  bool ran = false;  // the editor started and ended by itself with status 0
  std::string said;  // otherwise one line that says what went wrong
};

// When the configured editor cannot start (a terminal editor with no
// terminal emulator, a program that is missing): the editor of the
// desktop. sensible-editor where it has a terminal (the calculator's own,
// else a new one from x-terminal-emulator), else xdg-open, which hands the
// file to the desktop's editor and returns at once; the edit then lasts until
// the file is saved (or the user gives up, through `wake_fd`).
struct Fallback {
  std::vector<std::string> argv;
  bool returns_at_once = false;  // xdg-open
};
// `can_run` says whether a program of that name can be started.
Fallback fallback(bool have_terminal, const std::function<bool(std::string_view)>& can_run,
                  std::string_view file);

// Runs the editor of the environment on `file` and waits for it (the edit
// thread's job). `notice` is told at once, on this thread, when the editor
// cannot start and a fallback is tried; a byte on `wake_fd` ends a wait for
// the file to be saved (edit.cpp).
Outcome edit(std::string_view file, const std::function<void(const std::string&)>& notice = {},
             int wake_fd = -1);

}  // namespace macro::editor
