// The REXX console library: one console window, beside the keypad, for the
// terminal input and output of the macros (the RXSIO exit "PMREXXIO"). Its
// read-only output view keeps the last history_lines lines, scrolls to the
// newest and lets the user select and copy; its input line takes the answer
// to a PULL or an interactive-trace pause, ended with Enter. The exit runs on
// the thread that runs the macro: it posts what the macro writes to the
// window and blocks a read until the user's line comes, so the keypad stays
// live meanwhile. A console that is gone loses what is written to it and
// answers every read with an empty line at once.
//
// Not here: when runs start and end (the program posts UM_CONSOLE_RUN_START
// and UM_CONSOLE_RUN_END), or tracing (platform/rexx, trace.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/pm/pm.h"

namespace os2 {

// Posted to the console window by the program around each run.
inline constexpr ULONG UM_CONSOLE_RUN_START = WM_USER + 1;  // mp1: the thread that runs it
inline constexpr ULONG UM_CONSOLE_RUN_END = WM_USER + 2;

// Main thread, once it has its message queue: makes the console window
// (placed in `console_window`) and registers the exit "PMREXXIO". Returns the
// handle for REXXDESTROYIOWINDOW, or 0 when no console could be made (also
// while one exists: there is one console at a time).
ULONG REXXCREATEIOWINDOW(HWND parent, HWND* console_window);
// Destroys the window; a read waiting in it ends with an empty answer. The
// exit stays registered and answers as a console that is gone. FALSE for a handle that is not the console's.
BOOL REXXDESTROYIOWINDOW(ULONG handle);

}  // namespace os2

namespace rexxio {

inline constexpr os2::PCSZ exit_name = "PMREXXIO";
inline constexpr std::size_t history_lines = 2000;
// A longer line is cut there and ends in cut_mark: the view is for reading.
inline constexpr std::size_t max_line_length = 4096;
inline constexpr const char* cut_mark = " [...]";

// Children of the console window's client.
inline constexpr os2::USHORT output_id = 1;
inline constexpr os2::USHORT input_id = 2;

// Main thread, before REXXCREATEIOWINDOW: where the console's lower left
// corner stands on the desktop, in pixels (0, 0 until said), and its width
// in pixels when it is to be narrower than its own (0: its own).
void place_console(os2::POINTL place, os2::LONG width = 0);
// The console window's size in pixels (its interior), once the window system
// is initialised: for a program that places it.
os2::POINTL console_size();

// For the key driver: call before REXXCREATEIOWINDOW. Every line the macros
// write is printed to `out` as "console<TAB>TEXT" when the console shows it,
// and each read takes a line from `in` (an empty one once `in` has ended)
// instead of waiting for the user. nullptr for both: back to the window.
void use_stream_console(std::FILE* out, std::FILE* in);

// A PULL (or trace pause) that finds the console closed calls `reopen`, on
// the thread that reads, and waits until REXXCREATEIOWINDOW has made the
// console again, or reopen_refused() says it cannot be; then it reads there.
// `reopen` must hand the work to the main thread (a posted message).
void set_reopener(void (*reopen)());
void reopen_refused();

// Any thread: a line of the program's own (not a macro's), shown like the
// macros' output; false when there is no console to show it. It never waits
// for a console that is busy with a flood: then the line may be lost.
bool say(std::string_view line);

// Any thread: posts UM_CONSOLE_RUN_START or UM_CONSOLE_RUN_END (with its
// mp1) to the console, after the text written before it and before the text
// written after it. False when there is no console or its queue is full.
bool post_run_notice(os2::ULONG msg, os2::MPARAM mp1);

// Any thread: each trace or error line a macro gives the exit is also handed
// to `listener`, on the thread that runs the macro (the program gathers the
// interpreter's error messages from them). nullptr: none.
void set_trace_listener(void (*listener)(std::string_view text));

// True while a read waits for the user's line with nothing else to end it
// (for the tests, which answer it as the user would).
bool read_waiting();

}  // namespace rexxio
