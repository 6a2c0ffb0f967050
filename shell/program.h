// What makes one of the four calculators: its resources (keypad templates and
// icon), its calculator window procedure, and the steps tovalin6 inserts into
// the main routine. The main routine (main_routine.cpp) is the same for all.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/pm/dialog_template.h"
#include "platform/pm/pm.h"
#include "shell/command_line.h"

namespace shell {

struct Program {
  std::string_view name;                  // "tovalin", "tovalin2", ...
  const os2::ResourceModule* resources;   // dialog 256 and pointer 256
  os2::PFNWP calculator;                  // registered as class "Tovalin"
  void (*before_initialize)() = nullptr;  // tovalin6: before WinInitialize
  void (*after_queue)() = nullptr;        // tovalin6: after WinCreateMsgQueue
  void (*after_loop)() = nullptr;         // tovalin6: before WinDestroyWindow
  // tovalin6: every line of standard error also goes there (the console);
  // called on the log's thread (log.h).
  void (*stderr_line)(std::string_view line) = nullptr;
  // The program's own command-line options (command_line.h).
  std::span<const CommandOption> options{};
  // tovalin6, run headless (headless_drive.h): its console's lines go to
  // `out` as they appear, its reads take the lines of `in`.
  void (*headless_console)(std::FILE* out, std::FILE* in) = nullptr;
  // The window's title once the keypad is built; nullptr: the program's name.
  std::string (*title)() = nullptr;
};

// The running program as the main routine holds it.
struct Session {
  os2::HAB hab = 0;
  os2::HMQ hmq = 0;
  os2::HWND frame = 0;
};

// Steps 1 to 6: the keypad is built and initialised. On failure returns false
// with one line in `error` and has undone what it did.
bool start_program(const Program& program, Session& session, std::string& error);
// Step 7: runs the message loop until WM_QUIT.
void run_message_loop(const Session& session);
// Steps 8 and 9, with tovalin6's insertion before them.
void end_program(const Program& program, Session& session);
// The command line first (command_line.h), then all ten steps; the process
// exit status.
int main_routine(const Program& program, int argc, char** argv);

// The frame window of the running program (0 before start and after end):
// the worker threads post their completion messages to it.
os2::HWND frame_window();

}  // namespace shell
