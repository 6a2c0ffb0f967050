/*
 * Names the exits for macro runs and for checks, and turns tracing on as a run starts.
 */
#include "console/exits.h"

#include "console/state.h"
#include "macro/runner.h"
#include "platform/rexxio/rexxio.h"

namespace console {

using namespace os2;

// The second name resolves to init_exit only after after_queue has registered it; RXENDLST ends
// the list.
RXSYSEXIT exit_list[3] = {
    {rexxio::exit_name, RXSIO},
    {init_exit_name, RXINI},
    {nullptr, RXENDLST},
};

RXSYSEXIT check_exit_list[2] = {
    {rexxio::exit_name, RXSIO},
    {nullptr, RXENDLST},
};

LONG init_exit(LONG, LONG, PEXIT) {
  if (console_state.tracing.load()) RexxSetTrace(console_state.process_id, macro::runner_thread_id());
  return RXEXIT_HANDLED;
}

}  // namespace console
