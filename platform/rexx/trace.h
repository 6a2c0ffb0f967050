// Interactive tracing of one thread's macros, which the interpreter cannot
// switch on from outside (it has no RexxSetTrace, and refuses the trace exit).
// What it can do is start a source whose first clause is "Trace ?R": so a run
// on a thread whose tracing is on runs a copy of its source with that clause
// in front, instead of the tokenized image, and the shared image is never
// touched. Switching off during a run answers the run's next (or waiting)
// interactive-trace pause with "trace off", which ends tracing there.
//
// Only a run that names an RXSIO exit is traced (its trace lines and pauses
// have somewhere to go; without one they would reach the terminal), and never
// a run nested inside a traced one.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/rexx/regina.h"
#include "platform/rexx/rexx.h"

namespace rexx::trace {

// For the console library's RXSIO exit, on the thread that runs the macro.
// At an interactive-trace pause: true (once) when tracing of this thread was
// switched off since its traced run began; answer "trace off" then.
bool take_trace_off();
// RexxResetTrace calls `interrupt` with the thread whose tracing ended, on
// the caller's thread, so that a pause read waiting for the user there can
// look at take_trace_off again. One hook; nullptr removes it.
void set_pause_interrupter(void (*interrupt)(os2::TID thread));

// The source with "Trace ?R;" at the start of its first line, or of its
// second after a "#!" line: no line moves, so trace lines keep the macro's
// own line numbers.
std::string traced_source(std::string_view source);

// start.cpp, before a run on the calling thread: whether to run it traced.
bool wanted(const os2::RXSTRING* instore, const os2::RXSYSEXIT* exits);

// Marks the calling thread as running traced for as long as it lives.
class TracedRun {
 public:
  TracedRun();
  ~TracedRun();
  TracedRun(const TracedRun&) = delete;
  TracedRun& operator=(const TracedRun&) = delete;
};

// Runs instore's source traced through `interpreter` (which takes the pair to
// run) and frees the tokenization the interpreter made of the copy.
template <class Interpreter>
os2::APIRET start_traced(const os2::RXSTRING* instore, Interpreter&& interpreter) {
  const TracedRun marked;
  std::string source = traced_source({instore[0].strptr, instore[0].strlength});
  os2::RXSTRING pair[2] = {{source.size(), source.data()}, {0, nullptr}};
  const os2::APIRET rc = interpreter(pair);
  if (pair[1].strptr != nullptr) regina::free_memory(pair[1].strptr);
  return rc;
}

}  // namespace rexx::trace
