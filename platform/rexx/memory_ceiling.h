// A ceiling on the memory one macro run may take, which the interpreter
// lacks: a run can ask for gigabytes in one clause (NUMERIC DIGITS 999999999
// and a division), so no check between clauses bounds it. The program's
// allocator (malloc and its kin, replaced in memory_ceiling.cpp) watches the
// memory in use grow on the running thread since its outermost run began.
// Past the ceiling the run is halted, which the interpreter sees at its next
// clause; past the ceiling and a grace, a request is refused, which the
// interpreter takes as "System resources exhausted" (Error 5) and unwinds.
// The run fails, and the thread's interpreter is renewed afterwards, which
// gives its storage back.
//
// The same allocator leaves room behind every large block: the
// interpreter's traceback (one line per call level after an error it does
// not trap) builds each line's format in a buffer of 20 bytes at the end of
// its per-thread record, and writes past it for every level below the
// twelfth. The room, zero-filled, takes those bytes and ends an
// unterminated text for its readers.
//
// In a ThreadSanitizer build the allocator is that sanitizer's own and no
// ceiling applies.
#pragma once

#include <cstddef>

namespace rexx::memory_ceiling {

// The ceiling in bytes: TOVALIN_MEMORY_MB megabytes (a whole number from 16
// up), else 256 MB. Read once.
std::size_t ceiling();
// False where the allocator is not ours (a ThreadSanitizer build).
bool enforced();

// start.cpp, around each outermost run on a thread.
void run_starting();
void run_ended();
// True when the calling thread's last (or current) run passed the ceiling.
bool exceeded();

}  // namespace rexx::memory_ceiling
