// The completion messages the worker threads post to the frame window, which
// passes them to the calculator window. They carry no data: results travel in
// the accumulator.
#pragma once

#include "platform/pm/pm.h"

namespace macro {

inline constexpr os2::ULONG UM_EDIT_DONE = os2::WM_USER + 1;
inline constexpr os2::ULONG UM_MEMORY_DONE = os2::WM_USER + 2;
inline constexpr os2::ULONG UM_OPERATOR_DONE = os2::WM_USER + 3;
inline constexpr os2::ULONG UM_PROGRAM_DONE = os2::WM_USER + 4;
// The P key's number check has ended (the checker, checker.h).
inline constexpr os2::ULONG UM_CHECK_DONE = os2::WM_USER + 5;
// The images have been made after start-up (the runner, runner.h): a broken
// macro's key says so now.
inline constexpr os2::ULONG UM_IMAGES_CHECKED = os2::WM_USER + 6;
// The edit thread has something to say at once (the editor cannot start):
// the display's tooltip and the alarm (edit.h).
inline constexpr os2::ULONG UM_EDIT_NOTICE = os2::WM_USER + 20;
// The examples of an edited macro failed (edit.h).
inline constexpr os2::ULONG UM_EDIT_CHECKED = os2::WM_USER + 22;
// tovalin6: a PULL found the console closed; open it again (Variant).
inline constexpr os2::ULONG UM_OPEN_CONSOLE = os2::WM_USER + 21;
// A result recalled from the tape has been written for the display (recall.h).
inline constexpr os2::ULONG UM_RECALL_DONE = os2::WM_USER + 23;

}  // namespace macro
