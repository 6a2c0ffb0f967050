#include "tests/keyboard/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "console/programs.h"
#include "integer/programs.h"
#include "macro/programs.h"
#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "tests/support/state_home.h"

namespace keyboard_test {

using namespace os2;

namespace {

std::vector<Command> recorded;
PFNWP calculator_procedure = nullptr;

// Sees the commands as the calculator window gets them, then passes them on.
MRESULT RECORDER(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) recorded.push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2)});
  if (msg == WM_CONTROL) recorded.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
  return calculator_procedure(hwnd, msg, mp1, mp2);
}

}  // namespace

const shell::Program& program_named(std::string_view name) {
  if (name == "tovalin") return integer::tovalin_program;
  if (name == "tovalin2") return integer::tovalin2_program;
  if (name == "tovalin4") return macro::tovalin4_program;
  return console::tovalin6_program;
}

Folder::Folder(const Files& files) : WorkFolder("tovalin-keyboard") {
  for (const auto& entry : std::filesystem::directory_iterator(TOVALIN_SOURCE_DIR "/macros"))
    std::filesystem::copy_file(entry.path(), path() / entry.path().filename());
  for (const auto& [name, text] : files) write(name, text);
}

Program::Program(std::string_view name) : program_(program_named(name)) {
  pm::use_backend(pm::make_headless_backend());
  std::string error;
  test_support::use_fresh_state_home();  // nothing kept by an earlier keypad
  open_ = shell::start_program(program_, session_, error);
  if (!open_) {
    ADD_FAILURE() << error;
    return;
  }
  client_ = WinWindowFromID(session_.frame, FID_CLIENT);
  recorded.clear();
  calculator_procedure = WinSubclassWindow(client_, RECORDER);
  settle();
}

Program::~Program() {
  if (open_) close();
  wait_until_quiet();
}

HWND Program::control(std::string_view label) const {
  const HWND found = pm::find_by_text(client_, label);
  if (found == 0) ADD_FAILURE() << "no control \"" << label << "\"";
  return found;
}

void Program::click(std::string_view labels) {
  std::istringstream words{std::string(labels)};
  for (std::string label; words >> label;) {
    click_only(label);
    settle();
  }
}

void Program::type(const Stroke& stroke) {
  type_only(stroke);
  settle();
}

void Program::click_only(std::string_view label) { pm::click(control(label), 1); }

void Program::type_only(const Stroke& s) { pm::type_key(session_.frame, s.flags, s.character, s.virtual_key); }

void Program::settle() { pm::run_until_idle(session_.hab); }

void Program::dispatch_queued() {
  QMSG message{};
  while (WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) && message.msg != WM_QUIT) {
    WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_REMOVE);
    WinDispatchMsg(session_.hab, &message);
  }
}

std::string Program::display() const { return pm::text(WinWindowFromID(client_, 267)); }
int Program::alarms() const { return pm::alarm_count(); }
const std::vector<Command>& Program::commands() const { return recorded; }
void Program::forget_commands() { recorded.clear(); }

bool Program::close() {
  open_ = false;
  pm::input_close(session_.frame);
  dispatch_queued();
  QMSG message{};
  const bool quit = WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) && message.msg == WM_QUIT;
  shell::end_program(program_, session_);
  session_ = {};
  return quit;
}

void wait_until_quiet() {
  while (!dos::threads_quiet()) dos::wait_for_thread_change(10);
}

}  // namespace keyboard_test
