/*
 * Puts RECORDER in front of the calculator window's own procedure, so that a test can compare the
 * messages a typed key causes with those of a click. Constructing a Program empties the shared
 * list and installs the recorder through the on_start callback. The list and the saved procedure
 * are file-wide, so only one Program can be recorded at a time.
 */
#include "tests/keyboard/support.h"

#include <gtest/gtest.h>

#include "console/programs.h"
#include "integer/programs.h"
#include "macro/programs.h"
#include "platform/pm/headless.h"

namespace keyboard_test {

using namespace os2;

namespace {

std::vector<Command> recorded;
PFNWP calculator_procedure = nullptr;

// Sees the commands as the calculator window gets them, then passes them on.
MRESULT RECORDER(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The source of a WM_COMMAND is in the low half of mp2, while a WM_CONTROL has its notification
  // in the high half of mp1.
  if (msg == WM_COMMAND) recorded.push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2)});
  if (msg == WM_CONTROL) recorded.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
  return calculator_procedure(hwnd, msg, mp1, mp2);
}

}  // namespace

const shell::Program& program_named(std::string_view name) {
  if (name == "tovalin") return integer::tovalin_program;
  if (name == "tovalin2") return integer::tovalin2_program;
  if (name == "tovalin4") return macro::tovalin4_program;
  // Any other name, a misspelt one included, also ends here.
  return console::tovalin6_program;
}

Folder::Folder(const Files& files) : WorkFolder("tovalin-keyboard") {
  copy_from(TOVALIN_SOURCE_DIR "/macros");
  for (const auto& [name, text] : files) write(name, text);
}

namespace {

test_support::RunningProgram::Options recording() {
  test_support::RunningProgram::Options options;
  options.on_start = [](HWND client) {
    recorded.clear();
    calculator_procedure = WinSubclassWindow(client, RECORDER);
  };
  return options;
}

}  // namespace

Program::Program(std::string_view name) : RunningProgram(program_named(name), recording()) {}

void Program::type(const Stroke& stroke) {
  type_only(stroke);
  settle();
}

void Program::type_only(const Stroke& s) { pm::type_key(frame(), s.flags, s.character, s.virtual_key); }

// This is the live list, not a copy: a later forget_commands or a new Program empties it under the
// caller.
const std::vector<Command>& Program::commands() const { return recorded; }
void Program::forget_commands() { recorded.clear(); }

}  // namespace keyboard_test
