// The thread that runs tovalin2's programs. The main thread's stack is too
// small to guard: a program that recursed without end would overrun it and
// end the process with no word. So each run is handed to a thread of its
// own, with a large stack and the stack guard (platform/rexx/stack_guard.h),
// and the caller waits for it: the window still does not react until the
// program has ended.
#pragma once

#include <functional>

namespace integer {

// Runs `work` on the program thread (started on first use) and returns when
// it has ended. Without that thread `work` runs on the caller's.
void run_on_program_thread(const std::function<void()>& work);

}  // namespace integer
