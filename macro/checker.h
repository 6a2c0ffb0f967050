// The checker: a thread of its own, with an interpreter of its own, that runs
// the number check ("DATATYPE.CAL"), makes that macro's image at the first
// check, and makes the image of a macro reloaded after an edit. A check
// never runs nested inside another run (the interpreter's source information
// of the outer run breaks then) and never on the main thread (a check that
// loops would freeze the window). Callers wait for it: "SET" on the runner,
// the persisted registers at start-up, the macro loads; the P key does not
// wait, it gets a completion message like a run.
//
// One job at a time. The thread is made on first use and lives as long as
// the process, like the runner; its interpreter is renewed by its own count.
#pragma once

#include <chrono>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "platform/rexx/rexx.h"

namespace macro {

// How long a caller that is not the runner waits for a check before it halts
// it and takes it as refused: the runner waits as long as the user lets the
// macro run (H and Escape halt the check too).
inline constexpr std::chrono::milliseconds check_time_limit{5000};

// The macro "DATATYPE.CAL" on `text` with the option "Whole" or "Number":
// true when its result starts with "1". Blocks the caller; any thread. On the
// checker itself (a check whose macro issues "SET") it answers false at once.
bool check_number(std::string_view text, std::string_view option);

// The P key: starts the check and returns at once; `completion` is posted to
// the frame window when it has ended, and check_answer() then tells. False
// (nothing posted) when the checker cannot take it now.
bool begin_check(std::string_view text, std::string_view option, os2::ULONG completion);
bool check_answer();

// Makes the macro's image on the checker (make_macro_ready there) and waits:
// the number check's image belongs to the checker, and an edited macro's is
// made there so that the main thread starts no interpreter.
void make_ready_on_checker(int macro);

// A job is being done or waits to be: what a halt must reach besides the run.
bool checker_busy();
// Asks that the job in the checker's slot be halted, even should the halt
// reach the checker before the job's run has started; seen by the run
// itself (on the checker) through check_halt_wanted().
void want_check_halted();
bool check_halt_wanted();
os2::TID checker_thread_id();
bool on_checker_thread();
// Creates the thread if it is not there yet; false when it cannot be made.
bool start_checker();

}  // namespace macro
