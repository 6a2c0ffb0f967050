// The one way the program ends because of a fault it cannot recover from (a
// macro that used up its thread's stack): what must outlive the process is
// saved first, by the hooks registered here, and the user gets one line on
// standard error that says why. A signal that ends the program runs the same
// hooks (ending_signals.h).
#pragma once

#include <string_view>

namespace shell {

// A hook runs on the thread that calls fatal_exit, an ordinary thread (never
// inside a signal handler), while the thread that failed stands still. Hooks
// run in the order registered, each once (registering one again changes
// nothing); after five seconds the process ends even if one has not returned.
void at_fatal(void (*hook)());

// Runs the hooks (what the program has pending: the state) once in the
// process, however often it is called: for fatal_exit and for a signal that
// ends the program (ending_signals.h). A hook that does not return within
// five seconds is left; `then` runs either way, on some thread, and must end
// the process.
[[noreturn]] void flush_pending_and(void (*then)(int), int argument);

// Where the program ends normally (the end of its main routine, exit):
// while an ending runs its hooks, the caller stands still until that ending
// ends the process, so that a process a signal ended ends by that signal,
// never by an exit in the middle of the hooks (which end the macros'
// commands, and so let a macro that waited for one go on to its end).
void give_way_to_an_ending();

// Runs the hooks, writes `line` and a line end on standard error, and ends
// the process with EXIT_FAILURE without running static destructors (other
// threads are still running).
[[noreturn]] void fatal_exit(std::string_view line);

}  // namespace shell
