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
// A result recalled from the tape has been written for the display (recall.h).
inline constexpr os2::ULONG UM_RECALL_DONE = os2::WM_USER + 23;

}  // namespace macro
