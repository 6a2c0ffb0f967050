#include "console/startup.h"

#include <optional>

#include "console/exits.h"
#include "console/programs.h"
#include "console/state.h"
#include "macro/messages.h"
#include "macro/run_failure.h"
#include "macro/tell.h"
#include "macro/runner.h"
#include "macro/variant.h"
#include "platform/pm/placement.h"
#include "platform/rexx/command_groups.h"
#include "platform/rexxio/rexxio.h"
#include "resources/resources.h"
#include "shell/program.h"
#include "shell/window_place.h"

namespace console {

using namespace os2;

void before_initialize() {
  macro::use_variant(tovalin6_variant);
  PIB* pib = nullptr;
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, &pib);
  console_state.process_id = pib != nullptr ? pib->pib_ulpid : 0;
  console_state.tracing.store(false);  // as the switch reads at start
}

namespace {

// Beside the keypad and within the screen, where the keypad is planned to
// open (pixels, lower left corner), and narrower when the screen has not
// room enough (down to half its width). Without a plan (no screen), beside
// where the keypad template puts the frame, level with its foot.
void place_beside_keypad() {
  const POINTL size = rexxio::console_size();
  const std::optional<pm::ScreenSize> screen = pm::screen_size();
  const std::optional<shell::Box> box =
      shell::place_beside_keypad(static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.x / 2));
  if (box && screen) return rexxio::place_console({box->left, screen->height - box->top - box->height}, box->width);
  constexpr LONG gap = 4;
  for (const DialogTemplate& dialog : resources::tovalin6.dialogs) {
    if (dialog.id != resources::keypad_dialog) continue;
    POINTL place{dialog.item.x + dialog.item.cx + gap, dialog.item.y};
    if (WinMapDlgPoints(HWND_DESKTOP, &place, 1, TRUE)) rexxio::place_console(place);
  }
}

// On the thread that reads: the main thread makes windows.
void ask_for_console() { WinPostMsg(shell::frame_window(), macro::UM_OPEN_CONSOLE, nullptr, nullptr); }

}  // namespace

void open_console() {
  const HWND window = console_state.console_window.load();
  if (window != 0 && WinIsWindow(0, window)) {
    WinSetFocus(HWND_DESKTOP, window);
    return;
  }
  HWND made = 0;
  const ULONG handle = REXXCREATEIOWINDOW(HWND_DESKTOP, &made);
  if (handle == 0) {
    rexxio::reopen_refused();
    macro::tell("the console cannot be opened again");
    return;
  }
  console_state.console_handle = handle;
  console_state.console_window.store(made);
}

void after_queue() {
  place_beside_keypad();
  HWND window = 0;
  console_state.console_handle = REXXCREATEIOWINDOW(HWND_DESKTOP, &window);
  console_state.console_window.store(window);
  // The console is Tovalin's window too: the task bar shows it with the icon.
  if (window != 0)
    WinSendMsg(window, WM_SETICON, reinterpret_cast<MPARAM>(WinLoadPointer(HWND_DESKTOP, 0, resources::icon_pointer)),
               nullptr);
  rexxio::set_trace_listener(macro::note_trace_line);
  rexxio::set_reopener(ask_for_console);
  // What a macro's commands print belongs in the console too.
  rexx::command_groups::send_output_to([](std::string_view line) { rexxio::say(line); });
  RexxRegisterExitExe(init_exit_name, init_exit, nullptr);
}

// Tracing ends with the console: a macro still paused goes on untraced
// rather than pausing at every clause with nobody to answer.
void after_loop() {
  if (console_state.tracing.exchange(false))
    RexxResetTrace(console_state.process_id, macro::runner_thread_id());
  rexxio::set_reopener(nullptr);
  rexxio::reopen_refused();  // a read that waits for a console gets none now
  rexx::command_groups::send_output_to(nullptr);
  REXXDESTROYIOWINDOW(console_state.console_handle);
  RexxDeregisterExit(init_exit_name, nullptr);
}

}  // namespace console
