// Work that a key sets off but its result on the screen need not wait for.
// Waking another thread costs the waker a system call and, on a machine
// whose other processors sleep, the time to rouse one; done after the
// drawing has gone to the server, it no longer delays what the user sees.
#include <algorithm>
#include <vector>

#include "platform/pm/core.h"
#include "platform/pm/keypad.h"

namespace pm {

namespace {

std::vector<void (*)()>& jobs() {  // main thread only
  static std::vector<void (*)()> waiting;
  return waiting;
}

bool queue_exists() {
  detail::Core& c = detail::core();
  std::lock_guard guard(c.lock);
  return c.queue_exists;
}

}  // namespace

void after_drawing(void (*job)()) {
  if (job == nullptr) return;
  if (!detail::on_main_thread() || !queue_exists()) return job();
  auto& waiting = jobs();
  if (std::find(waiting.begin(), waiting.end(), job) == waiting.end()) waiting.push_back(job);
}

namespace detail {

void run_after_drawing() {
  auto& waiting = jobs();
  while (!waiting.empty()) {
    std::vector<void (*)()> now;
    now.swap(waiting);
    for (void (*job)() : now) job();
  }
}

}  // namespace detail

}  // namespace pm
