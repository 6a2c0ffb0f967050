// The critical section as the calculators use it: the edit thread enters it,
// posts UM_EDIT_DONE and ends, relying on nobody handling the message before
// it has ended. Other threads keep running here; what the thread hands to
// run_after_thread_ends while inside (WinPostMsg does so) runs only once the
// thread has ended and been joined, or when it leaves the section.
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/threads.h"

namespace os2 {

// On a thread that DosCreateThread did not make there is no end to wait for,
// so the section means nothing there.
APIRET DosEnterCritSec() {
  dos::park_if_suspended();
  if (auto* t = dos::detail::current_thread()) ++t->critical_depth;
  return NO_ERROR;
}

APIRET DosExitCritSec() {
  dos::park_if_suspended();
  auto* t = dos::detail::current_thread();
  if (t == nullptr) return NO_ERROR;
  if (t->critical_depth == 0) return ERROR_CRITSEC_UNDERFLOW;
  if (--t->critical_depth == 0) {
    // Other threads would run again from here, so what waited may go now.
    auto actions = std::move(t->after_end);
    t->after_end.clear();
    for (auto& action : actions) action();
  }
  return NO_ERROR;
}

}  // namespace os2

namespace dos {

bool in_critical_section() {
  auto* t = detail::current_thread();
  return t != nullptr && t->critical_depth > 0;
}

void run_after_thread_ends(std::function<void()> action) {
  auto* t = detail::current_thread();
  if (t != nullptr && t->critical_depth > 0) {
    t->after_end.push_back(std::move(action));
  } else {
    action();
  }
}

void run_after_thread_ends(void (*action)(void* data), void* data) {
  run_after_thread_ends(std::function<void()>([action, data] { action(data); }));
}

}  // namespace dos
