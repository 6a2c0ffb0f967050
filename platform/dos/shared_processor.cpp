#include "platform/dos/shared_processor.h"

#include <unistd.h>

namespace dos {

int kernel_thread_id() { return static_cast<int>(gettid()); }

SharedProcessor::SharedProcessor(int partner) : partner_(partner) {
  const int cpu = sched_getcpu();
  if (partner_ <= 0 || cpu < 0 || cpu >= CPU_SETSIZE) return;
  if (sched_getaffinity(0, sizeof mine_, &mine_) != 0 || sched_getaffinity(partner_, sizeof theirs_, &theirs_) != 0)
    return;
  // Only where both may run already: a set the user narrowed stays as it is.
  if (!CPU_ISSET(cpu, &theirs_)) return;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  if (sched_setaffinity(partner_, sizeof one, &one) != 0) return;
  if (sched_setaffinity(0, sizeof one, &one) != 0) {
    sched_setaffinity(partner_, sizeof theirs_, &theirs_);
    return;
  }
  shared_ = true;
}

SharedProcessor::~SharedProcessor() {
  if (!shared_) return;
  sched_setaffinity(0, sizeof mine_, &mine_);
  sched_setaffinity(partner_, sizeof theirs_, &theirs_);
}

void SharedProcessor::let_partner_run() const {
  if (shared_) sched_yield();
}

}  // namespace dos
