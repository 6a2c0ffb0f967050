// What the thread services share inside platform/dos: the record of each
// thread made by DosCreateThread, and the marks that the waiting services set
// on it so that threads_quiet() and DosSuspendThread know where it stands.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "platform/dos/dos.h"

namespace dos::detail {

struct Thread {
  os2::TID id = 0;
  os2::PFNTHREAD proc = nullptr;
  os2::ULONG param = 0;
  // Guarded by the registry lock.
  bool waiting = false;   // in DosWaitEventSem on a semaphore not posted
  bool blocking = false;  // inside a blocking service: a safe point to stop at
  bool suspended = false;
  bool parked = false;
  std::atomic<bool> suspend_requested{false};  // read without the lock at entry points
  // Touched only by the thread itself.
  int critical_depth = 0;
  std::vector<std::function<void()>> after_end;
};

// The calling thread's record; nullptr on threads DosCreateThread did not make.
Thread* current_thread();

// Sets or clears the waiting mark of `thread` (under the registry lock).
void set_waiting(Thread* thread, bool waiting);
void set_waiting(const std::vector<Thread*>& threads, bool waiting);

// Brackets a call that may block for long (a semaphore wait, a sleep, a child
// program): the thread is at a safe point for DosSuspendThread meanwhile, and
// parks on the way out if it was suspended.
class BlockingCall {
 public:
  BlockingCall();
  ~BlockingCall();
  BlockingCall(const BlockingCall&) = delete;
  BlockingCall& operator=(const BlockingCall&) = delete;

 private:
  Thread* thread_;
};

}  // namespace dos::detail
