// Halting a macro from another thread (RexxSetHalt). The interpreter halts a
// run at its next clause when its own SIGINT handler runs on the thread
// that runs it; but the program's SIGINT handler is the one in force
// (thread_setup.h), so a private real-time signal carries the halt instead:
// its handler, on the running thread, calls the interpreter's saved handler
// there, and only while a halt was asked for and a run is in progress. A
// halt that reached the interpreter after its run's last clause would fail
// the thread's next run, so a run that was sent a halt ends with a fresh
// interpreter.
//
// Halts are checked between clauses only: a clause that never ends is never
// halted.
#pragma once

#include <signal.h>

#include "platform/dos/dos.h"
#include "platform/rexx/rexx.h"

namespace rexx::halt {

// thread_setup.cpp, as the interpreter starts on a thread, with the handler
// it installed for SIGINT before the program's is put back.
void keep_interpreter_handler(const struct sigaction& interpreter);

// From a signal handler on the thread that runs a macro (the stack guard):
// halts that macro at its next clause, as RexxSetHalt would. Async-signal-safe.
void halt_calling_thread();

// True while a halt was asked for the run in progress on the calling thread:
// a read that waits for the user (PULL, an interactive-trace pause) ends
// then, so the interpreter reaches its next clause and sees the halt.
bool halt_requested();
// RexxSetHalt calls `interrupt` with the halted thread, on the caller's
// thread, so that a read waiting there can look at halt_requested. One hook;
// nullptr removes it.
void set_read_interrupter(void (*interrupt)(os2::TID thread));

// Brackets every RexxStart; a run not nested in another can be halted.
class Run {
 public:
  explicit Run(bool outermost);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  // The run has ended with `rc`; true when the thread's interpreter must be
  // renewed (a halt arrived too late for the run to see it).
  bool ended(os2::APIRET rc);

 private:
  bool outermost_;
  bool done_ = false;
};

}  // namespace rexx::halt
