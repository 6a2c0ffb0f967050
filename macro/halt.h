// Halting the macro that runs: the H key (tovalin6) and Escape typed while a
// run is in progress (tovalin4, tovalin6). Closing the window halts nothing:
// the program ends without waiting for the run (calculator.cpp). The halted
// run ends as a failed run does ("Error"), with its completion message; the
// keys held back for it are dropped, since they were typed against a result
// that will not come. A macro still running two seconds after the halt is
// inside one clause, which the interpreter never interrupts: the user is
// told so, once, with the macro's name. What is halted is the run and the
// number check the run waits for, or the P key's number check.
//
// Main thread, save halt_thread. Not here: how the interpreter is made to halt (platform/rexx).
#pragma once

#include <string>
#include <string_view>

#include "macro/layout.h"
#include "platform/dos/dos.h"
#include "platform/pm/pm.h"

namespace macro {

// Timer ids on the calculator window.
inline constexpr os2::USHORT halt_retry_timer = 1;   // the runner had not reached the interpreter yet
inline constexpr os2::USHORT halt_notice_timer = 2;  // the halt has had its time

std::string unhaltable_notice(std::string_view macro);

// Asks the interpreter to halt what thread `tid` runs; false when it runs no
// macro now. Any thread.
bool halt_thread(os2::TID tid);

// WM_COMMAND while a run is pending: the H key, or C typed as Escape (source
// CMDSRC_ACCELERATOR), halts it. True when the key was taken so.
bool halts_run(const KeySpec* key, os2::USHORT source);
void halt_run(os2::HWND calculator);
void on_halt_timer(os2::HWND calculator, os2::USHORT timer);
// A run's completion has come: whatever was halted has ended.
void halt_over(os2::HWND calculator);

}  // namespace macro
