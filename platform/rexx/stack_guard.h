// A depth limit for macros, which the interpreter lacks: it recurses on the C
// stack with every REXX call level (about 1 KiB, and some 20 KiB of heap) and
// a macro calling itself without end would overrun any stack. A thread that
// runs macros places an inaccessible band (the guard) a chosen distance below
// the top of its stack. A run that reaches it is halted as if the user had
// asked: the band is opened for the few more frames that take the run to its
// next clause, where the interpreter sees the halt and unwinds normally. So
// the interpreter is never left in the middle of its work, and the thread
// keeps serving: after the run the guard is closed again, the stack pages
// below are given back and the thread's interpreter is renewed.
//
// A macro that traps the halt and goes on deeper reaches the end of the
// stack. Nothing can be unwound safely then (the fault may come inside the C
// library, holding its locks), so the handler set with on_exhausted runs on
// a thread of its own while the faulting thread stands still, and must end
// the process.
#pragma once

#include <cstddef>

#include "platform/rexx/rexx.h"

namespace rexx::stack_guard {

// What a thread that runs macros asks for: a stack of `thread_stack` bytes
// (only the pages a run touches are used) guarded `depth` bytes down, some
// 60,000 REXX call levels.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::size_t thread_stack = std::size_t{1} << 30;  // sanitizer frames are larger
inline constexpr std::size_t depth = std::size_t{384} << 20;
#else
inline constexpr std::size_t thread_stack = std::size_t{512} << 20;
inline constexpr std::size_t depth = std::size_t{64} << 20;
#endif

// On a thread whose stack has room for `usable` bytes and a good deal more:
// places its guard there, with a signal stack for the fault handler.
void arm(std::size_t usable);

// start.cpp, around each outermost run: the macro's name for the exhausted
// report, and the guard closed again after a run that tripped it.
void run_starting(const char* macro);
void run_ended();

// True when the calling thread's last (or current) run was halted by the
// guard: its trace lines after that are the interpreter's traceback of
// every level, which a program may drop.
bool tripped();
// True when the run was stopped by the guard or by its memory ceiling
// (memory_ceiling.h): its trace lines from then on are the interpreter's
// report and traceback of every level, which a program drops and replaces
// with a line of its own.
bool run_stopped();
// The exit list a run on the calling thread passes: a run without exits on a
// guarded thread gets one that only drops that traceback. A program's own
// RXSIO exit drops it itself (it asks tripped()).
os2::PRXSYSEXIT exits_for(os2::PRXSYSEXIT exits);

// Called on a thread of its own with the macro's name when a run has used
// the stack up; it must not return (it ends the process).
void on_exhausted(void (*handler)(const char* macro));

}  // namespace rexx::stack_guard
