// Continuous memory: tovalin4 and tovalin6 keep their 50 registers, the
// precision and the number form in $XDG_STATE_HOME/tovalin/PROGRAM.state
// (state_format.h says what the file holds), read at start and kept up to
// date while the program runs, so that closing, a crash or a kill loses
// nothing that had been stored a second before.
//
// The file is written by a thread of its own, woken by each change; it
// copies the state under a short lock and writes outside it, so neither a
// key nor a run ever waits for the disk. Changes that come close together
// are written together, within a second. TOVALIN_STATE=off keeps nothing for
// one run: no file is read or written.
//
// What goes wrong is said in one line on standard error: a damaged file
// (kept beside as PROGRAM.state.bad; the program starts with the items it
// can trust), and, once per run, a file that cannot be written.
#pragma once

#include <string>
#include <vector>

#include "shell/placement.h"

namespace macro {

// Main thread, at set-up: after the registers are emptied and the state has
// its start values, before the first key. Fills the registers, the precision
// and the form from the file; each register's text must pass the number
// check, so the macro images must be loaded.
void load_state();

// The key set the state file keeps (empty for the default, or when nothing
// is kept or the file cannot be trusted), for the choice at start-up, before
// any macro file is read. Main thread.
std::string kept_key_set();

// The precision, the form or the key set has just changed: call on the thread that changed
// it. Copies both for the file and wakes the writer.
void state_changed();
// A register was stored (registers.cpp): any thread.
void registers_changed();

// The keypad's places (shell/window_place.h) at the end of a run: kept with
// the rest, written at once. Main thread.
void keep_places(const std::vector<shell::Place>& places);

// Writes what has changed on the calling thread, after a write in progress:
// at close, and as last words before the process ends. Safe from any thread.
void flush_state_now();

}  // namespace macro
