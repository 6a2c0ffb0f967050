// Threads made by DosCreateThread, their end, their suspension, and the view
// of them that threads_quiet() gives. A thread ends by returning from its
// procedure or by DosExit(EXIT_THREAD), which unwinds its stack by an exception
// caught at the thread's base, so C++ objects on the way are destroyed.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/dos/threads.h"

namespace dos::detail {
namespace {

// 8192 bytes, what the calculators ask for, cannot hold the interpreter: it
// recurses on the C stack with the macro (a REXX function calling itself some
// 2000 deep already needs more than 1 MiB), and has no depth limit of its own.
// Every thread gets what the main thread has; the memory is only reserved.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kMinimumStack = std::size_t{32} << 20;  // sanitizer frames are larger
#else
constexpr std::size_t kMinimumStack = std::size_t{8} << 20;
#endif

struct Registry {
  std::mutex lock;
  std::condition_variable changed;  // any mark of any thread changed
  std::uint64_t generation = 1;
  std::map<os2::TID, std::unique_ptr<Thread>> threads;
  os2::TID next_id = 2;  // 1 is the main thread
};
Registry& registry() { return immortal<Registry>(); }

// Call with the registry lock held.
void note_change(Registry& r) {
  ++r.generation;
  r.changed.notify_all();
}

thread_local Thread* g_current = nullptr;
thread_local std::uint64_t g_seen_generation = 0;

struct ThreadExit {};  // thrown by DosExit, caught only at the thread's base

[[noreturn]] void park(Thread* t) {
  Registry& r = registry();
  std::unique_lock lock(r.lock);
  t->parked = true;
  note_change(r);
  std::condition_variable& never = immortal<std::condition_variable>();
  for (;;) never.wait(lock);
}

void forget(Thread* t) {
  Registry& r = registry();
  std::lock_guard lock(r.lock);
  r.threads.erase(t->id);
  note_change(r);
}

// A thread that ended inside its critical section leaves actions (its
// posts) that may run only once it has truly ended: the reaper joins it first.
struct Reaper {
  std::mutex lock;
  std::condition_variable work;
  std::deque<std::pair<pthread_t, Thread*>> ended;
  bool running = false;
};
Reaper& reaper() { return immortal<Reaper>(); }

void reap_forever() {
  Reaper& rp = reaper();
  for (;;) {
    std::unique_lock lock(rp.lock);
    rp.work.wait(lock, [&] { return !rp.ended.empty(); });
    auto [handle, t] = rp.ended.front();
    rp.ended.pop_front();
    lock.unlock();
    pthread_join(handle, nullptr);
    for (auto& action : t->after_end) action();
    forget(t);
  }
}

void hand_to_reaper(pthread_t handle, Thread* t) {
  Reaper& rp = reaper();
  std::lock_guard lock(rp.lock);
  if (!rp.running) {
    std::thread(reap_forever).detach();
    rp.running = true;
  }
  rp.ended.emplace_back(handle, t);
  rp.work.notify_one();
}

void finish(Thread* t) {
  dos::park_if_suspended();  // a suspended thread never ends
  g_current = nullptr;       // the record goes; thread-local destructors may still call in
  if (t->after_end.empty()) {
    pthread_detach(pthread_self());
    forget(t);
  } else {
    hand_to_reaper(pthread_self(), t);
  }
}

void* thread_base(void* arg) {
  auto* t = static_cast<Thread*>(arg);
  g_current = t;
  try {
    t->proc(t->param);
  } catch (const ThreadExit&) {
  }
  finish(t);
  return nullptr;
}

std::size_t stack_size_for(os2::ULONG asked) {
  std::size_t size = std::max<std::size_t>(asked, kMinimumStack);
  size = std::max<std::size_t>(size, PTHREAD_STACK_MIN);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (size + page - 1) / page * page;
}

}  // namespace

Thread* current_thread() { return g_current; }

void set_waiting(Thread* thread, bool waiting) {
  Registry& r = registry();
  std::lock_guard lock(r.lock);
  thread->waiting = waiting;
  note_change(r);
}

void set_waiting(const std::vector<Thread*>& threads, bool waiting) {
  if (threads.empty()) return;
  Registry& r = registry();
  std::lock_guard lock(r.lock);
  for (Thread* t : threads) t->waiting = waiting;
  note_change(r);
}

BlockingCall::BlockingCall() : thread_(g_current) {
  if (thread_ == nullptr) return;
  Registry& r = registry();
  std::unique_lock lock(r.lock);
  if (thread_->suspended) {
    lock.unlock();
    park(thread_);
  }
  thread_->blocking = true;
  note_change(r);
}

BlockingCall::~BlockingCall() {
  if (thread_ == nullptr) return;
  Registry& r = registry();
  std::unique_lock lock(r.lock);
  thread_->blocking = false;
  note_change(r);
  if (thread_->suspended) {
    lock.unlock();
    park(thread_);
  }
}

}  // namespace dos::detail

namespace os2 {

using dos::detail::Thread;

APIRET DosCreateThread(TID* tid, PFNTHREAD proc, ULONG param, ULONG flags, ULONG stack_size) {
  dos::park_if_suspended();
  if (tid == nullptr || proc == nullptr || flags != CREATE_READY) return ERROR_INVALID_PARAMETER;
  auto& r = dos::detail::registry();
  Thread* t = nullptr;
  {
    auto record = std::make_unique<Thread>();
    t = record.get();
    std::lock_guard lock(r.lock);
    t->id = r.next_id++;
    t->proc = proc;
    t->param = param;
    r.threads.emplace(t->id, std::move(record));
    dos::detail::note_change(r);
  }
  *tid = t->id;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, dos::detail::stack_size_for(stack_size));
  pthread_t handle;
  const int rc = pthread_create(&handle, &attr, dos::detail::thread_base, t);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    *tid = 0;
    dos::detail::forget(t);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  return NO_ERROR;
}

// Returns once the thread stands still at a safe point: parked, or inside a
// blocking service (a wait, a sleep, a child program), from which it parks
// instead of returning. It does not interrupt a thread in the middle of the
// program's own code; such a thread stops at its next call into a service.
APIRET DosSuspendThread(TID tid) {
  dos::park_if_suspended();
  auto& r = dos::detail::registry();
  std::unique_lock lock(r.lock);
  auto it = r.threads.find(tid);
  if (it == r.threads.end() || it->second.get() == dos::detail::current_thread())
    return ERROR_INVALID_THREADID;
  Thread* t = it->second.get();
  t->suspended = true;
  t->suspend_requested.store(true, std::memory_order_release);
  dos::detail::note_change(r);
  r.changed.wait(lock, [&] {
    auto now = r.threads.find(tid);
    return now == r.threads.end() || now->second->parked || now->second->blocking;
  });
  return NO_ERROR;
}

[[noreturn]] void DosExit(ULONG action, ULONG result) {
  dos::park_if_suspended();
  if (action == EXIT_THREAD && dos::detail::current_thread() != nullptr) throw dos::detail::ThreadExit{};
  // EXIT_PROCESS, or a thread the system did not start: the process ends, as
  // it does when the first thread of a program ends.
  std::exit(static_cast<int>(result));
}

APIRET DosSleep(ULONG milliseconds) {
  dos::park_if_suspended();
  if (milliseconds == 0) {
    sched_yield();
    return NO_ERROR;
  }
  dos::detail::BlockingCall blocking;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  return NO_ERROR;
}

}  // namespace os2

namespace dos {

using detail::Thread;

bool threads_quiet() {
  auto& r = detail::registry();
  std::lock_guard lock(r.lock);
  detail::g_seen_generation = r.generation;
  return std::all_of(r.threads.begin(), r.threads.end(), [](const auto& entry) {
    const Thread& t = *entry.second;
    return t.parked || t.waiting || (t.suspended && t.blocking);
  });
}

void wait_for_thread_change(unsigned ms) {
  auto& r = detail::registry();
  std::unique_lock lock(r.lock);
  r.changed.wait_for(lock, std::chrono::milliseconds(ms),
                     [&] { return r.generation != detail::g_seen_generation; });
  detail::g_seen_generation = r.generation;
}

void park_if_suspended() {
  Thread* t = detail::g_current;
  if (t != nullptr && t->suspend_requested.load(std::memory_order_acquire)) detail::park(t);
}

}  // namespace dos
