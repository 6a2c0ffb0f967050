// A short job handed to another thread and back, on one processor. Woken on
// a processor of its own, a sleeping thread waits for that processor to wake
// (on a virtual machine tens of microseconds each way, where the job itself
// may take less); on the caller's processor the hand-off is a switch of
// threads there, and the answer is in the caller's queue when it runs again.
#pragma once

#include <sched.h>

namespace dos {

// The kernel's id of the calling thread, for the calls below.
int kernel_thread_id();

// Puts the calling thread and `partner` on the processor the caller runs on.
// False (nothing changed) when the system refuses it or the caller's own
// processor is not known; the hand-off then works as before, only slower.
class SharedProcessor {
 public:
  explicit SharedProcessor(int partner);
  // Both threads get back the processors they were allowed before, so that a
  // job that runs long is free to move to an idle processor.
  ~SharedProcessor();
  SharedProcessor(const SharedProcessor&) = delete;
  SharedProcessor& operator=(const SharedProcessor&) = delete;

  bool shared() const { return shared_; }
  // Lets the partner, woken just before, run first: a job shorter than its
  // time slice is done when this returns.
  void let_partner_run() const;

 private:
  int partner_;
  bool shared_ = false;
  cpu_set_t mine_{}, theirs_{};  // what each was allowed before
};

}  // namespace dos
