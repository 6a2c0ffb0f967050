/*
 * Retries each post until it is taken, and looks whether the console window still exists only
 * after a failed try.
 */
#include "console/notices.h"

#include "console/state.h"
#include "macro/runner.h"
#include "platform/rexxio/rexxio.h"

namespace console {

using namespace os2;

namespace {

bool console_gone(HWND window) { return !WinIsWindow(0, window); }

}  // namespace

void post_run_start() {
  const HWND window = console_state.console_window.load();
  const MPARAM thread = MPFROMLONG(macro::runner_thread_id());
  while (!rexxio::post_run_notice(UM_CONSOLE_RUN_START, thread))
    if (console_gone(window)) break;
  DosSleep(0);
}

void post_run_end() {
  const HWND window = console_state.console_window.load();
  while (!rexxio::post_run_notice(UM_CONSOLE_RUN_END, nullptr)) {
    if (console_gone(window)) break;
    // Lets other threads run before the next try, the console's among them.
    DosSleep(0);
  }
}

}  // namespace console
