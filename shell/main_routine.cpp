// The main routine shared by the four calculators: anchor block, queue, the
// window class "Tovalin", the keypad from template 256 with its icon, the
// message loop, and the tear-down in the reverse order. tovalin6 inserts its
// console steps through the Program hooks. The keypad's keyboard is the
// module's accelerator table, set on the frame, which destroys it with itself.
//
// Unlike the routine it is modelled on, a keypad that cannot be built is
// reported in one line and ends the program with a failure status: a message
// loop without a window could never be left; and the frame's title is the
// program's name rather than empty. Standard error is kept in a log (log.h)
// while the program runs.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/backend.h"
#include "platform/pm/keypad.h"
#include "platform/pm/placement.h"
#include "platform/pm/pm.h"
#include "resources/resources.h"
#include "shell/command_line.h"
#include "shell/fatal.h"
#include "shell/flush.h"
#include "shell/ending_signals.h"
#include "shell/fatal.h"
#include "shell/log.h"
#include "shell/self_command.h"
#include "shell/shipped_macros.h"
#include "shell/program.h"
#include "shell/tape.h"
#include "shell/tape_window.h"
#include "shell/tell.h"
#include "shell/window_place.h"

namespace shell {
namespace {

using namespace os2;

using resources::icon_pointer;
using resources::keyboard_table;
using resources::keypad_dialog;
using resources::paste_keys_table;
constexpr PCSZ calculator_class = "Tovalin";

// The session's frame (start_program sets it, end_program clears it), for
// code that posts to the keypad and has no window at hand: the runs' and
// edits' completions are posted to it from their threads.
HWND the_frame = NULLHANDLE;

// Beside the keypad, level with its foot, where its template puts it; in
// tovalin6 beside the console, which stands there.
POINTL tape_place(const Program& program) {
  constexpr LONG gap = 4;
  constexpr LONG console_width = 200;
  for (const DialogTemplate& dialog : program.resources->dialogs)
    if (dialog.id == keypad_dialog) {
      const LONG beside = dialog.item.x + dialog.item.cx + gap;
      return {program.name == "tovalin6" ? beside + console_width + gap : beside, dialog.item.y};
    }
  return {0, 0};
}

}  // namespace

HWND frame_window() { return the_frame; }

namespace {

// The keypad's interior as its template places it, in screen pixels from
// the top left: where it opens when no place is remembered.
std::optional<Box> template_box(const Program& program) {
  const std::optional<pm::ScreenSize> screen = pm::screen_size();
  if (!screen || program.resources == nullptr) return std::nullopt;
  for (const DialogTemplate& dialog : program.resources->dialogs) {
    if (dialog.id != keypad_dialog) continue;
    POINTL corner[] = {{dialog.item.x, dialog.item.y}, {dialog.item.cx, dialog.item.cy}};
    if (!WinMapDlgPoints(HWND_DESKTOP, corner, 2, TRUE)) return std::nullopt;
    return Box{static_cast<int>(corner[0].x), static_cast<int>(screen->height - corner[0].y - corner[1].y),
               static_cast<int>(corner[1].x), static_cast<int>(corner[1].y)};
  }
  return std::nullopt;
}

}  // namespace

bool start_program(const Program& program, Session& session, std::string& error) {
  speak_as(program.name);
  if (program.before_initialize) program.before_initialize();
  tape::open(program.name);
  at_fatal(tape::flush);
  tape_window::set_place(tape_place(program));
  set_resource_module(program.resources);
  session.hab = WinInitialize(0);
  if (session.hab == 0) {
    error = std::string(program.name) + ": " + pm::initialize_error();
    return false;
  }
  session.hmq = WinCreateMsgQueue(session.hab, 0);
  if (const std::optional<Box> box = template_box(program)) plan_keypad_place(program.name, *box);
  if (program.after_queue) program.after_queue();
  WinRegisterClass(session.hab, calculator_class, program.calculator, 0, 0);
  session.frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, keypad_dialog, nullptr);
  if (session.frame == NULLHANDLE) {
    error = std::string(program.name) + ": cannot build the keypad window";
    if (program.after_loop) program.after_loop();
    WinDestroyMsgQueue(session.hmq);
    WinTerminate(session.hab);
    session = {};
    return false;
  }
  the_frame = session.frame;
  // Built hidden, so that it appears where it is to stand.
  open_keypad_at_plan(session.frame);
  // The template's frame text is empty; window managers and task bars name
  // a window by its title, so the keypad's is the program's name (the macro
  // calculators add their key set's).
  const std::string title = program.title ? program.title() : std::string(program.name);
  WinSetWindowText(session.frame, title.c_str());
  WinSetAccelTable(session.hab, WinLoadAccelTable(session.hab, 0, keyboard_table), session.frame);
  pm::set_paste_keys(session.frame, WinLoadAccelTable(session.hab, 0, paste_keys_table));
  HPOINTER icon = WinLoadPointer(HWND_DESKTOP, 0, icon_pointer);
  WinSendMsg(session.frame, WM_SETICON, reinterpret_cast<MPARAM>(icon), nullptr);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(session.frame, FID_CLIENT));
  WinShowWindow(session.frame, TRUE);
  return true;
}

void run_message_loop(const Session& session) {
  QMSG msg{};
  while (WinGetMsg(session.hab, &msg, NULLHANDLE, 0, 0)) WinDispatchMsg(session.hab, &msg);
}

void end_program(const Program& program, Session& session) {
  remember_keypad_place(session.frame);
  tape_window::close();
  if (program.after_loop) program.after_loop();
  flush_everything();
  WinDestroyWindow(session.frame);
  the_frame = NULLHANDLE;
  WinDestroyMsgQueue(session.hmq);
  WinTerminate(session.hab);
  session = {};
}

int main_routine(const Program& program, int argc, char** argv) {
  const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const auto status = run_command_line(program, words)) return *status;
  end_cleanly_on_signals();
  // First, so that the log has every message, and last, so that it keeps them.
  const StderrLog log(program.name, program.stderr_line);
  set_self_command({own_executable()});
  speak_as(program.name);
  // Started in the user's macro folder: its files come from the shipped ones.
  std::error_code here_unknown;
  update_from_shipped(program.name, std::filesystem::current_path(here_unknown));
  Session session;
  std::string error;
  if (!start_program(program, session, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  run_message_loop(session);
  give_way_to_an_ending();
  end_program(program, session);
  return 0;
}

}  // namespace shell
