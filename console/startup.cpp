#include "console/startup.h"

#include "console/exits.h"
#include "console/programs.h"
#include "console/state.h"
#include "macro/run_failure.h"
#include "macro/runner.h"
#include "macro/variant.h"
#include "platform/rexxio/rexxio.h"

namespace console {

using namespace os2;

void before_initialize() {
  macro::use_variant(tovalin6_variant);
  PIB* pib = nullptr;
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, &pib);
  console_state.process_id = pib != nullptr ? pib->pib_ulpid : 0;
  console_state.trace_flag.store(trace_off);  // as the switch reads at start
}

void after_queue() {
  HWND window = 0;
  console_state.console_handle = REXXCREATEIOWINDOW(HWND_DESKTOP, &window);
  console_state.console_window.store(window);
  rexxio::set_trace_listener(macro::note_trace_line);
  RexxRegisterExitExe(init_exit_name, init_exit, nullptr);
}

// Tracing ends with the console: a macro still paused goes on untraced
// rather than pausing at every clause with nobody to answer.
void after_loop() {
  if (console_state.trace_flag.exchange(trace_off) != trace_off)
    RexxResetTrace(console_state.process_id, macro::runner_thread_id());
  REXXDESTROYIOWINDOW(console_state.console_handle);
  RexxDeregisterExit(init_exit_name, nullptr);
}

}  // namespace console
