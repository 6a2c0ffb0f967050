// A short job handed to another thread and back, on one processor. Woken on
// a processor of its own, a sleeping thread waits for that processor to wake
// (on a virtual machine tens of microseconds each way, where the job itself
// may take less); on the caller's processor the hand-off is a switch of
// threads there, and the answer is in the caller's queue when it runs again.
#pragma once

namespace dos {

// The kernel's id of the calling thread, for the partner below.
int kernel_thread_id();

// The worker a thread hands its jobs to. Only the handing thread calls it.
// The worker stays on the processor it was last brought to while it sleeps,
// so that a caller still on that processor changes nothing for the next job;
// the handing thread's own processors are never changed.
class ProcessorPartner {
 public:
  // `partner` from kernel_thread_id() on the worker; 0 until it is known.
  void set(int partner) { partner_ = partner; }

  // Puts the worker on the processor the caller runs on; false (and nothing
  // changed) when the system refuses it or the processor is not known, and
  // the hand-off then works as before, only slower.
  bool bring_to_caller();
  // Lets the worker, woken on the caller's processor just before, run first:
  // a job shorter than its time slice is done when this returns.
  void let_run() const;
  // A job that runs on: the worker may go to any processor the caller may,
  // so that it moves to an idle one and leaves the caller's to the caller.
  void set_free();

  // The processor the worker was brought to; -1 when it is free.
  int processor() const { return processor_; }

 private:
  int partner_ = 0;
  int processor_ = -1;
};

}  // namespace dos
