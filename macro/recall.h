// A result chosen on the tape (shell/tape_window.h) comes back to the
// display as a number the next key works on, every digit of it. One that
// fits the display is shown as it is. A longer one the calculator cannot
// write shorter itself, since it never converts numbers: the "+" macro adds
// 0 to it, which rounds it to the precision now in force and fits it, as
// after any other run. Main thread only.
#pragma once

#include <string_view>

#include "platform/pm/pm.h"

namespace macro {

// False (the alarm) while a key would be refused: an edit open, a run
// pending, a register being chosen; or for a text too long to be a result.
bool recall_result(os2::HWND calculator, std::string_view result);
void on_recall_done(os2::HWND calculator);

}  // namespace macro
