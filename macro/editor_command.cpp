/*
 * Turns the user's editor setting into a command, runs it on one macro file and waits until the
 * editing is over. edit() asks plan() for the words to run; plan() picks the variable and cuts its
 * value with split_words(), adding a new terminal where the editor needs one. When that command
 * cannot be started, fallback() picks a desktop opener, and for one that returns at once an
 * inotify watch on the current folder stands in for the editor's end. The calls block, so edit()
 * belongs on a thread that may wait, as the edit thread in edit.cpp does.
 */
#include "macro/editor_command.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"

namespace macro::editor {
namespace {

constexpr std::string_view kBlanks = " \t\n";

// Graphical editors that VISUAL or EDITOR may name; they need no terminal.
// clang-format off
constexpr std::array<std::string_view, 14> kGraphicalEditors = {
    "gedit", "gnome-text-editor", "kate", "kwrite", "mousepad", "pluma", "xed",
    "geany", "leafpad", "featherpad", "code", "codium", "subl", "gvim"};
// clang-format on

constexpr std::array<std::string_view, 3> kVariables = {"TOVALIN_EDITOR", "VISUAL", "EDITOR"};

// An unset variable and one holding only blanks count the same, so plan() passes over both to the
// next variable.
bool blank(const char* value) {
  return value == nullptr || std::string_view(value).find_first_not_of(kBlanks) == std::string_view::npos;
}

}  // namespace

// Cuts a command line into words by shell-like quoting, but expands nothing: $HOME or * stays as
// typed. For example, gvim -c 'set tw=70' gives three words, the last with its spaces. Returns
// nullopt with `error` set on an open quote; a blank command gives an empty list.
std::optional<std::vector<std::string>> split_words(std::string_view command, std::string& error) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (kBlanks.find(c) != std::string_view::npos) {
      // in_word, not the word's length, decides whether a word ends here, so a quoted empty word
      // is kept and a run of blanks adds none.
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    if (c == '\\') {
      if (++i == command.size()) {  // a trailing backslash stands for itself
        word += c;
        in_word = true;
        break;
      }
      if (command[i] == '\n') continue;  // joins lines, makes no word
      in_word = true;
      word += command[i];
      continue;
    }
    // Set before the quotes are looked at: '' or "" makes a word even though it adds no character.
    in_word = true;
    if (c == '\'') {
      const std::size_t end = command.find('\'', i + 1);
      if (end == std::string_view::npos) {
        error = "unterminated ' quote";
        return std::nullopt;
      }
      word += command.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == command.size()) {
          error = "unterminated \" quote";
          return std::nullopt;
        }
        if (command[i] == '"') break;
        // Inside double quotes a backslash escapes only these characters; before any other it
        // stays, so "a\b" keeps its backslash. Before a newline both vanish.
        if (command[i] == '\\' && i + 1 < command.size() &&
            std::string_view("$`\"\\\n").find(command[i + 1]) != std::string_view::npos) {
          if (command[++i] != '\n') word += command[i];
          continue;
        }
        word += command[i];
      }
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

// Judged by the last part of the path, so /usr/bin/code counts as code. A program not in the list
// is taken to need a terminal. TOVALIN_EDITOR is exempt: its command is run exactly as given.
bool is_terminal_editor(std::string_view variable, std::string_view program) {
  if (variable == "TOVALIN_EDITOR") return false;
  const std::size_t slash = program.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? program : program.substr(slash + 1);
  return std::find(kGraphicalEditors.begin(), kGraphicalEditors.end(), base) == kGraphicalEditors.end();
}

// The first variable that isn't blank decides alone: if its value cannot be used, the plan carries
// an error and no argv, and the later variables are not tried. Without a terminal, EDITOR="vim -n"
// becomes x-terminal-emulator -e vim -n FILE, while VISUAL="code --wait" runs as it is.
Plan plan(const std::function<const char*(const char*)>& lookup, bool have_terminal, std::string_view file) {
  Plan p;
  const auto chosen = std::find_if(kVariables.begin(), kVariables.end(),
                                   [&](std::string_view v) { return !blank(lookup(v.data())); });
  if (chosen == kVariables.end()) {
    p.error = "no editor is set: set TOVALIN_EDITOR, VISUAL or EDITOR";
    return p;
  }
  p.variable = *chosen;
  std::string why;
  auto words = split_words(lookup(chosen->data()), why);
  // A value that isn't blank can still give no words (a backslash and a newline), or an empty
  // first word (""); neither names a program.
  if (!words || words->empty() || words->front().empty()) {
    p.error = p.variable + (words ? " names no program" : " cannot be read: " + why);
    return p;
  }
  if (!have_terminal && is_terminal_editor(p.variable, words->front())) {
    p.in_new_terminal = true;
    p.argv = {"x-terminal-emulator", "-e"};
  }
  p.argv.insert(p.argv.end(), words->begin(), words->end());
  if (!file.empty()) p.argv.emplace_back(file);
  return p;
}

namespace {

// The argument block of the program start: the program's own name, then
// each argument, each ended by a NUL, and a NUL that ends the block.
// An empty word cannot travel there (it would end the block and lose the
// file name after it); an editor has no use for one, so it is left out.
std::string argument_block(const std::vector<std::string>& argv) {
  // {"vim", "a b"} becomes vim NUL a b NUL NUL: spaces within a word need no quoting.
  std::string block;
  for (const std::string& word : argv) {
    if (word.empty()) continue;
    block += word;
    block += '\0';
  }
  block += '\0';
  return block;
}

std::string command_of(const Plan& plan) {
  std::string command;
  for (const std::string& word : plan.argv) command += (command.empty() ? "" : " ") + word;
  return command;
}

// Runs `argv` and waits; the start's error code, or NO_ERROR.
os2::APIRET run_words(const std::vector<std::string>& argv, os2::RESULTCODES& results) {
  // argv must not be empty, as its first word is also the program to start; edit() checks this
  // before each call.
  const std::string block = argument_block(argv);
  char failure_name[150] = "";
  return os2::DosExecPgm(failure_name, sizeof failure_name, os2::EXEC_SYNC, block.c_str(), nullptr, &results,
                         argv.front().c_str());
}

// A program on PATH (or a path) that can be run.
bool on_path(std::string_view program) {
  if (program.find('/') != std::string_view::npos) return access(std::string(program).c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    // An empty entry in PATH means the current folder.
    if (folder.empty()) folder = ".";
    if (access((folder + "/" + std::string(program)).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

// Watches the current folder for a file written and closed, or moved into
// place (an editor that saves by rename); made before xdg-open starts, so
// that a save at once is seen. -1 when it cannot be made.
int watch_folder() {
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch >= 0 && inotify_add_watch(watch, ".", IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    close(watch);
    return -1;
  }
  return watch;
}

// After xdg-open: until `file` is saved or the calculator wakes the wait.
void wait_for_save(int watch, std::string_view file, int wake_fd) {
  if (watch < 0) return;
  alignas(inotify_event) char buffer[4096];
  for (bool saved = false; !saved;) {
    // With no wake_fd only the watch is polled. The timeout is -1, so the wait ends only with a
    // save, a wake or a failing poll.
    pollfd fds[2] = {{watch, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    if (poll(fds, wake_fd >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (wake_fd >= 0 && (fds[1].revents & POLLIN) != 0) break;
    const ssize_t n = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; n > 0 && at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string_view(event->name) == file) saved = true;
      // Events vary in length: the name's padded size follows the fixed part, and one read may
      // bring several.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  close(watch);
}

}  // namespace

// sensible-editor goes first, but only with a terminal to run in, present or newly opened;
// otherwise xdg-open is the choice. An empty argv means that neither can be used.
Fallback fallback(bool have_terminal, const std::function<bool(std::string_view)>& can_run, std::string_view file) {
  Fallback f;
  if (can_run("sensible-editor")) {
    if (have_terminal) f.argv = {"sensible-editor"};
    else if (can_run("x-terminal-emulator")) f.argv = {"x-terminal-emulator", "-e", "sensible-editor"};
  }
  if (f.argv.empty() && can_run("xdg-open")) {
    f.argv = {"xdg-open"};
    f.returns_at_once = true;
  }
  if (!f.argv.empty()) f.argv.emplace_back(file);
  return f;
}

Outcome edit(std::string_view file, const std::function<void(const std::string&)>& notice, int wake_fd) {
  const bool have_terminal = isatty(STDIN_FILENO) == 1;
  const Plan editor = plan([](const char* v) { return std::getenv(v); }, have_terminal, file);
  std::string failure;
  if (editor.argv.empty()) {
    failure = "cannot start the editor: " + editor.error;
  } else {
    os2::RESULTCODES results{};
    const os2::APIRET rc = run_words(editor.argv, results);
    // 127: the terminal emulator (or a shell) could not find the editor.
    const bool not_found = rc == os2::NO_ERROR && results.codeTerminate == 0 && results.codeResult == 127;
    // An editor that did start is never replaced by the fallback, even when it ended badly: the
    // outcome then tells its status or signal.
    if (rc == os2::NO_ERROR && !not_found) {
      if (results.codeTerminate == 0 && results.codeResult == 0) return {true, {}};
      return {false, "the editor (" + editor.variable + ": " + command_of(editor) + ")" +
                         (results.codeTerminate == 1 ? " was killed by signal " : " ended with status ") +
                         std::to_string(results.codeResult) + "; " + std::string(file) + " is read again as it is"};
    }
    const std::string reason = not_found ? "not found" : std::strerror(static_cast<int>(results.codeResult));
    failure = "cannot start the editor (" + editor.variable + ")" +
              (editor.in_new_terminal ? " in a new terminal, as there is none" : "") + ": " + editor.argv.front() +
              ": " + reason;
  }
  const Fallback desktop = fallback(have_terminal, on_path, file);
  if (desktop.argv.empty()) return {false, failure + "; nor is there xdg-open or sensible-editor to fall back on"};
  // edit.cpp looks for "save it to go on" in this text to learn that a right click may end the
  // wait, so the wording must change in both places together.
  if (notice)
    notice(failure + "; opening " + std::string(file) + " with " + desktop.argv.front() +
           (desktop.returns_at_once ? " (save it to go on; a right click gives up)" : ""));
  const int watch = desktop.returns_at_once ? watch_folder() : -1;
  os2::RESULTCODES results{};
  if (run_words(desktop.argv, results) != os2::NO_ERROR || results.codeTerminate != 0 || results.codeResult != 0) {
    if (watch >= 0) close(watch);
    return {false, failure + "; " + desktop.argv.front() + " failed too"};
  }
  wait_for_save(watch, file, wake_fd);
  return {true, {}};
}

}  // namespace macro::editor
