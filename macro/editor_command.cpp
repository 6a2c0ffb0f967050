/*
 * Turns an environment variable into a running editor and waits for it to end. edit asks plan for
 * an argument vector; plan takes the first variable that isn't blank, has split_words cut it up
 * and puts a terminal in front where one is needed. edit then packs the vector into a
 * NUL-separated block, starts the program synchronously and turns a failed start or a bad ending
 * into one line of text. No state is kept between calls.
 */
#include "macro/editor_command.h"

#include <unistd.h>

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

bool blank(const char* value) {
  return value == nullptr || std::string_view(value).find_first_not_of(kBlanks) == std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::string>> split_words(std::string_view command, std::string& error) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word at all: a '' b gives three words, the middle one
  // empty, while extra blanks between words add none.
  bool in_word = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (kBlanks.find(c) != std::string_view::npos) {
      if (in_word) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word grows
      // in it.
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
      // Leaves i on the closing quote, which the outer loop then steps over; text right after it
      // joins the same word, so "a b"c is one word.
      for (++i;; ++i) {
        if (i == command.size()) {
          error = "unterminated \" quote";
          return std::nullopt;
        }
        if (command[i] == '"') break;
        // Before any other character the backslash is kept: "a\b" stays four characters without
        // its quotes.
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

bool is_terminal_editor(std::string_view variable, std::string_view program) {
  if (variable == "TOVALIN_EDITOR") return false;
  const std::size_t slash = program.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? program : program.substr(slash + 1);
  // Only an exact base name counts: /usr/bin/kate is graphical, kate-beta would get a terminal.
  return std::find(kGraphicalEditors.begin(), kGraphicalEditors.end(), base) == kGraphicalEditors.end();
}

Plan plan(const std::function<const char*(const char*)>& lookup, bool have_terminal, std::string_view file) {
  Plan p;
  // The first variable with content decides, even if its command later proves unreadable; there is
  // no fallback to the next. Passing data() as a C string relies on kVariables holding whole
  // literals, which end in a NUL.
  const auto chosen = std::find_if(kVariables.begin(), kVariables.end(),
                                   [&](std::string_view v) { return !blank(lookup(v.data())); });
  if (chosen == kVariables.end()) {
    p.error = "no editor is set: set TOVALIN_EDITOR, VISUAL or EDITOR";
    return p;
  }
  p.variable = *chosen;
  std::string why;
  auto words = split_words(lookup(chosen->data()), why);
  // A value that passed the blank test can still yield no word (a lone backslash-newline) or an
  // empty first one ('' x). Refusing both here also means argument_block never drops the program's
  // name.
  if (!words || words->empty() || words->front().empty()) {
    p.error = p.variable + (words ? " names no program" : " cannot be read: " + why);
    return p;
  }
  if (!have_terminal && is_terminal_editor(p.variable, words->front())) {
    // With EDITOR="vi -R" and file F, the vector becomes x-terminal-emulator -e vi -R F.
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
  std::string block;
  for (const std::string& word : argv) {
    if (word.empty()) continue;
    block += word;
    block += '\0';
  }
  block += '\0';
  return block;
}

// For messages only: quoting is lost, so a word containing blanks looks like several.
std::string command_of(const Plan& plan) {
  std::string command;
  for (const std::string& word : plan.argv) command += (command.empty() ? "" : " ") + word;
  return command;
}

}  // namespace

// Blocks until the editor ends, so it belongs on the edit thread.
Outcome edit(std::string_view file) {
  const Plan editor = plan([](const char* v) { return std::getenv(v); }, isatty(STDIN_FILENO) == 1, file);
  if (editor.argv.empty()) return {false, "cannot start the editor: " + editor.error};
  const std::string block = argument_block(editor.argv);
  char failure_name[150] = "";
  os2::RESULTCODES results{};
  const os2::APIRET rc = os2::DosExecPgm(failure_name, sizeof failure_name, os2::EXEC_SYNC, block.c_str(),
                                         nullptr, &results, editor.argv.front().c_str());
  if (rc != os2::NO_ERROR) {
    const std::string reason = std::strerror(static_cast<int>(results.codeResult));
    return {false, "cannot start the editor (" + editor.variable + ")" +
                       (editor.in_new_terminal ? " in a new terminal, as there is none" : "") + ": " +
                       editor.argv.front() + ": " + reason};
  }
  // Past this point the editor did start. A non-zero status still counts as not ran, which makes
  // edit_done sound the alarm, but the macro is reloaded either way.
  if (results.codeTerminate == 0 && results.codeResult == 0) return {true, {}};
  return {false, "the editor (" + editor.variable + ": " + command_of(editor) + ")" +
                     (results.codeTerminate == 1 ? " was killed by signal " : " ended with status ") +
                     std::to_string(results.codeResult) + "; " + std::string(file) +
                     " is read again as it is"};
}

}  // namespace macro::editor
