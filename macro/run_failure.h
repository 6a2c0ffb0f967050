// Why a run failed, in words for the user: the display only says "Error",
// so its tooltip (completion.cpp) and the log say which macro and why. The
// runner judges each run as it ends, in one place; the interpreter's own
// error lines, which it gives the RXSIO exit as trace text, are gathered on
// the thread that runs the macro.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rexx/rexx.h"

namespace macro {

struct RunFailure {
  std::string macro;  // the file, "PLUS.CAL"
  std::string why;    // empty: the run went well
  bool failed() const { return !why.empty(); }
  // "PLUS.CAL failed: WHY", or empty.
  std::string text() const;
};

// The run of `macro` that RexxStart answered `rc` for. `result` is what the
// interpreter left in the result (nullptr when none was asked for), `buffer`
// the caller's own; `error_lines` the interpreter's error lines of the run.
RunFailure judge_run(int macro, os2::LONG rc, const os2::RXSTRING* result, const char* buffer,
                     std::span<const std::string> error_lines);

// The calling thread's error lines: dropped before a run, taken after it.
// note_trace_line keeps only the interpreter's error messages of the trace
// text it is given, a few at most.
void note_trace_line(std::string_view text);
void drop_error_lines();
std::vector<std::string> take_error_lines();

// An exit list for the runs of a program that has none of its own: an RXSIO
// exit that keeps the error lines and writes the trace text to standard
// error, as the interpreter does without an exit, and leaves SAY and PULL to
// the interpreter. Registered on first use.
os2::PRXSYSEXIT error_exits();

// The last run's judgement, made on the runner before its completion is
// posted and read on the main thread after it arrived.
void set_last_failure(RunFailure failure);
RunFailure last_failure();

}  // namespace macro
