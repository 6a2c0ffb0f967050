// Completion handling: what the calculator does when a run or an edit has
// ended. Each run completion shows the result and then lets the keys that
// waited for it through, in order.
#pragma once

#include "platform/pm/pm.h"

namespace macro {

void on_edit_done(os2::HWND calculator);
void on_memory_done(os2::HWND calculator);
void on_operator_done(os2::HWND calculator);
void on_program_done(os2::HWND calculator);
void on_check_done(os2::HWND calculator);
// A recalled result's run (recall.h) has ended and the entry holds its text.
void finish_recall(os2::HWND calculator);

}  // namespace macro
