// Key dispatch: what each key class does to the state, and when a macro run
// is queued. Keys arrive here only while no run is pending; the window
// procedure holds them back otherwise (typeahead.h).
#pragma once

#include "macro/layout.h"
#include "platform/pm/pm.h"

namespace macro {

// WM_COMMAND: refused during an edit, held back during a run, else
// dispatched; `source` is the command's (CMDSRC_*): Escape halts a run.
void on_command(os2::HWND calculator, os2::USHORT key, os2::USHORT source);
void dispatch_key(os2::HWND calculator, os2::USHORT key);
// '=', the arithmetic operators and the program keys.
void press_operator(const KeySpec& key);
// Runs the program macro of `key` on the accumulator, as both its arguments.
void queue_program_run(const KeySpec& key);
// The P key's number check is under way (it holds the keys like a run).
bool precision_check_pending();
// Its answer has come: the precision becomes the checked text, or the alarm.
void finish_precision_check(os2::HWND calculator, bool valid);
// Handles held keys in order until one of them queues a run.
void run_held_keys(os2::HWND calculator);

}  // namespace macro
