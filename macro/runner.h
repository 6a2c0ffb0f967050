// The macro runner: one worker thread that performs the single run request
// through the interpreter, stores the result in its target and posts the
// completion message to the frame window; and the synchronous run that the
// number check uses on the calling thread.
//
// The request never changes while a run uses it: the key dispatch queues only
// when no run is pending (state.run_pending) and holds keys back meanwhile.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "platform/rexx/rexx.h"

namespace macro {

struct RunRequest {
  os2::RXSTRING arguments[2];  // lengths and pointers only: the characters stay in their buffers
  os2::LONG argument_count;
  int macro;
  os2::RXSTRING* target;  // receives the result; nullptr: the result is not wanted
  os2::ULONG completion;
  os2::HWND frame;        // where the completion goes
};

// Main thread. Fills the request and wakes the runner; refuses (returns
// ERROR_INVALID_PARAMETER and changes nothing) while a run is pending.
os2::APIRET queue_run(int macro, const os2::RXSTRING& argument1, const os2::RXSTRING* argument2,
                      os2::RXSTRING* target, os2::ULONG completion);

// Creates the wake-up event and the runner thread, once per process: the
// runner is never ended, and a later keypad in the same process reuses it.
void start_runner();
void macro_runner(os2::ULONG event);
os2::TID runner_thread_id();
// The request as it stands, for checks: read it on the main thread, or on the
// runner between its run hooks.
const RunRequest& run_request();

// Runs on the calling thread. A macro that is not ready answers -1 without
// reaching the interpreter. `result`, when given, is left as the interpreter
// left it: its pointer may now be interpreter storage (free it with DosFreeMem).
os2::LONG run_macro_sync(int macro, const os2::RXSTRING& argument1, const os2::RXSTRING* argument2,
                         os2::RXSTRING* result);

// The macro "DATATYPE.CAL" on `text` with the option "Whole" or "Number":
// true when its result starts with "1".
bool check_number(std::string_view text, std::string_view option);

}  // namespace macro
