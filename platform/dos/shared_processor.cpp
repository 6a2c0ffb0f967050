#include "platform/dos/shared_processor.h"

#include <sched.h>
#include <unistd.h>

namespace dos {

int kernel_thread_id() { return static_cast<int>(gettid()); }

bool ProcessorPartner::bring_to_caller() {
  const int cpu = sched_getcpu();
  if (partner_ <= 0 || cpu < 0 || cpu >= CPU_SETSIZE) return false;
  if (cpu == processor_) return true;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  if (sched_setaffinity(partner_, sizeof one, &one) != 0) {
    processor_ = -1;
    return false;
  }
  processor_ = cpu;
  return true;
}

void ProcessorPartner::let_run() const {
  if (processor_ >= 0) sched_yield();
}

// The caller's own set, as it is now: one narrowed from outside (taskset)
// since the worker was brought here holds for the worker too.
void ProcessorPartner::set_free() {
  if (partner_ <= 0 || processor_ < 0) return;
  cpu_set_t mine;
  if (sched_getaffinity(0, sizeof mine, &mine) == 0 && sched_setaffinity(partner_, sizeof mine, &mine) == 0)
    processor_ = -1;
}

}  // namespace dos
