#include "console/trace_switch.h"

#include "console/state.h"
#include "macro/runner.h"
#include "platform/rexx/rexx.h"

namespace console {

using namespace os2;

// The check box keeps its own check mark; only the text is ours.
void toggle_trace(HWND calculator) {
  const bool tracing = !console_state.tracing.load();
  console_state.tracing.store(tracing);
  const HWND box = WinWindowFromID(calculator, trace_switch_id);
  if (tracing) {
    WinSetWindowText(box, "Trace On");
    RexxSetTrace(console_state.process_id, macro::runner_thread_id());
  } else {
    WinSetWindowText(box, "Trace Off");
    RexxResetTrace(console_state.process_id, macro::runner_thread_id());
  }
}

}  // namespace console
