// The macro runner: one worker thread that performs the single run request
// through the interpreter, stores the result in its target and posts the
// completion message to the frame window; and the synchronous run that the
// checker thread (checker.h) uses for the number check.
//
// The request never changes while a run uses it: the key dispatch queues only
// when no run is pending (state.run_pending) and holds keys back meanwhile.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "platform/rexx/rexx.h"
#include "platform/rexx/stack_guard.h"

namespace macro {

struct RunRequest {
  os2::RXSTRING arguments[2];  // lengths and pointers only: the characters stay in their buffers
  os2::LONG argument_count;
  int macro;
  os2::RXSTRING* target;  // receives the result; nullptr: the result is not wanted
  os2::ULONG completion;
  os2::HWND frame;  // where the completion goes
};

// Main thread. Fills the request and wakes the runner; refuses (returns
// ERROR_INVALID_PARAMETER and changes nothing) while a run is pending.
os2::APIRET queue_run(int macro, const os2::RXSTRING& argument1, const os2::RXSTRING* argument2,
                      os2::RXSTRING* target, os2::ULONG completion);

// RESULT: the run on the runner tells every digit of its result, beyond the
// 20 characters it answers; the last one told counts. Elsewhere (the number
// check) it is ignored: false.
bool tell_whole_result(std::string_view text);
// Main thread, in the run's completion: what it told, or empty.
std::string take_told_result();

// Main thread, once the keypad is on show: the runner makes the images still
// unchecked (check_unchecked_images) before the next run, and then posts
// UM_IMAGES_CHECKED to the frame window.
void check_images_on_runner();

// Creates the wake-up event and the runner thread, once per process: the
// runner is never ended, and a later keypad in the same process reuses it.
void start_runner();
void macro_runner(os2::ULONG event);
os2::TID runner_thread_id();
// Main thread, before the halt is sent to the runner: the request's run is
// halted even when the halt reaches the runner before the run has started.
void want_run_halted();
// The request as it stands, for checks: read it on the main thread, or on the
// runner between its run hooks.
const RunRequest& run_request();

bool on_runner_thread();

// The stack the runner and the checker ask for. The interpreter recurses on
// the C stack with the macro (about 1 KiB a REXX call level) and has no depth
// limit of its own; only the pages a run touches are used, and a run that goes
// deeper than the stack guard allows is halted (platform/rexx/stack_guard.h).
inline constexpr os2::ULONG macro_thread_stack = rexx::stack_guard::thread_stack;

// How deep a run may go on the stack before it is halted: some 60,000 REXX
// call levels (which take over a gigabyte of the interpreter's heap).
inline constexpr std::size_t macro_stack_depth = rexx::stack_guard::depth;
// Places the stack guard on the calling thread (the runner, the checker), and
// once for the process how a run that used its stack up ends the program.
void guard_macro_stack();

// Runs on the calling thread. A macro that is not ready answers -1 without
// reaching the interpreter. `result`, when given, is left as the interpreter
// left it: take it with a rexx::ResultArea, which frees what needs freeing.
os2::LONG run_macro_sync(int macro, const os2::RXSTRING& argument1, const os2::RXSTRING* argument2,
                         os2::RXSTRING* result);

// The number check itself, on the calling thread (the checker's): true when
// the result of "DATATYPE.CAL" on `text` and `option` starts with "1".
bool run_number_check(std::string_view text, std::string_view option);

}  // namespace macro
