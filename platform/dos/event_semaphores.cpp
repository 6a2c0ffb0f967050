// Event semaphores: a mutex, a condition and a post count. A post marks every
// thread waiting on the semaphore busy at once, under the semaphore's lock, so
// there is no moment at which a woken thread still looks quiet.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/dos/threads.h"

namespace {

using dos::detail::Thread;

constexpr os2::ULONG kMaxPosts = 0xFFFF;

struct EventSem {
  std::mutex lock;
  std::condition_variable posted;
  os2::ULONG count = 0;
  int sleepers = 0;              // every thread blocked in a wait
  std::vector<Thread*> waiters;  // those of them that threads_quiet() watches
};

struct Table {
  std::mutex lock;
  std::map<os2::HEV, std::shared_ptr<EventSem>> sems;
  os2::HEV next = 1;
};
Table& table() { return dos::immortal<Table>(); }

std::shared_ptr<EventSem> find(os2::HEV hev) {
  Table& t = table();
  std::lock_guard lock(t.lock);
  auto it = t.sems.find(hev);
  return it == t.sems.end() ? nullptr : it->second;
}

bool listed(const EventSem& sem, Thread* me) {
  return std::find(sem.waiters.begin(), sem.waiters.end(), me) != sem.waiters.end();
}

// Waits with the semaphore's lock held in `lock`; false on time-out.
bool wait_posted(EventSem& sem, std::unique_lock<std::mutex>& lock, os2::ULONG timeout_ms) {
  Thread* me = dos::detail::current_thread();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  ++sem.sleepers;
  bool posted = true;
  while (sem.count == 0) {
    // A post took us off the list; if the count was reset before we woke,
    // we wait again and are quiet again.
    if (me != nullptr && !listed(sem, me)) {
      sem.waiters.push_back(me);
      dos::detail::set_waiting(me, true);
    }
    if (timeout_ms == os2::SEM_INDEFINITE_WAIT) {
      sem.posted.wait(lock);
    } else if (sem.posted.wait_until(lock, deadline) == std::cv_status::timeout && sem.count == 0) {
      posted = false;
      break;
    }
  }
  --sem.sleepers;
  if (me != nullptr && listed(sem, me)) {
    std::erase(sem.waiters, me);
    dos::detail::set_waiting(me, false);
  }
  return posted;
}

}  // namespace

namespace os2 {

APIRET DosCreateEventSem(PCSZ name, HEV* hev, ULONG /*attributes*/, BOOL posted) {
  dos::park_if_suspended();
  if (hev == nullptr) return ERROR_INVALID_PARAMETER;
  if (name != nullptr) return ERROR_INVALID_NAME;  // only private semaphores here
  auto sem = std::make_shared<EventSem>();
  sem->count = posted ? 1 : 0;
  Table& t = table();
  std::lock_guard lock(t.lock);
  *hev = t.next++;
  t.sems.emplace(*hev, std::move(sem));
  return NO_ERROR;
}

APIRET DosCloseEventSem(HEV hev) {
  dos::park_if_suspended();
  Table& t = table();
  std::lock_guard lock(t.lock);
  auto it = t.sems.find(hev);
  if (it == t.sems.end()) return ERROR_INVALID_HANDLE;
  {
    std::lock_guard sem_lock(it->second->lock);
    if (it->second->sleepers > 0) return ERROR_SEM_BUSY;
  }
  t.sems.erase(it);
  return NO_ERROR;
}

APIRET DosPostEventSem(HEV hev) {
  dos::park_if_suspended();
  auto sem = find(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  bool already = false;
  {
    std::lock_guard lock(sem->lock);
    if (sem->count >= kMaxPosts) return ERROR_TOO_MANY_POSTS;
    already = sem->count++ > 0;
    dos::detail::set_waiting(sem->waiters, false);
    sem->waiters.clear();
  }
  // After the lock: a waiter woken under it would only sleep again on it.
  sem->posted.notify_all();
  return already ? ERROR_ALREADY_POSTED : NO_ERROR;
}

APIRET DosWaitEventSem(HEV hev, ULONG timeout_ms) {
  dos::park_if_suspended();
  auto sem = find(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  dos::detail::BlockingCall blocking;  // before the lock: it may park the thread
  std::unique_lock lock(sem->lock);
  if (sem->count > 0) return NO_ERROR;
  if (timeout_ms == SEM_IMMEDIATE_RETURN) return ERROR_TIMEOUT;
  return wait_posted(*sem, lock, timeout_ms) ? NO_ERROR : ERROR_TIMEOUT;
}

APIRET DosResetEventSem(HEV hev, ULONG* post_count) {
  dos::park_if_suspended();
  auto sem = find(hev);
  if (!sem) return ERROR_INVALID_HANDLE;
  std::lock_guard lock(sem->lock);
  if (post_count != nullptr) *post_count = sem->count;
  if (sem->count == 0) return ERROR_ALREADY_RESET;
  sem->count = 0;
  return NO_ERROR;
}

}  // namespace os2
