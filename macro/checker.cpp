// The checker thread and its one job slot. The slot belongs to the caller
// whose job it holds until that caller has read the answer (a waiting caller
// at once, the P key when its completion comes); a caller that gave up on a
// check leaves it to the checker to free the slot when the check ends.
#include "macro/checker.h"

#include <atomic>
#include <mutex>
#include <string>

#include "macro/halt.h"
#include "macro/macro_table.h"
#include "macro/runner.h"
#include "macro/tell.h"
#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "shell/program.h"

namespace macro {

using namespace os2;

namespace {

enum class JobKind { check, tokenize };

struct Job {
  JobKind kind = JobKind::check;
  std::string text;
  std::string option;
  int macro = 0;         // the image to make
  bool for_run = false;  // a SET's check, asked by the runner in a run
  ULONG completion = 0;  // 0: a caller waits
  HWND frame = 0;
};

// A caller waits on an event semaphore that mirrors its condition: set and
// reset under the lock wherever the condition changes, so a post is never
// lost to another waiter's reset.
struct Checker {
  std::mutex lock;
  HEV slot_free = 0;      // posted while the slot is free or abandoned
  HEV answer_ready = 0;   // posted while the job's answer is there
  bool busy = false;                  // the slot holds a job not yet given back
  std::atomic<bool> finished{false};  // its answer is there (written under the lock)
  // Between the SETs of a running macro the checker looks for the next job
  // without sleeping for a moment, and the runner for the answer: the SETs
  // come one after another, and waking a sleeping thread costs more than
  // the check (a million SETs take four times as long). Only there: the
  // two threads are the macro's one computation, the main thread never
  // looks, and after any other job the checker sleeps at once. A caller
  // that takes the checker from this state (exchange to false) need not
  // wake it.
  std::atomic<bool> looking{false};
  bool abandoned = false;  // nobody waits for it any more
  // A halt asked for the job in the slot. The halt reaches whatever the
  // checker has in the interpreter then, which may be the tokenizing of
  // the number check before its run; the run must not start after it.
  std::atomic<bool> halt_wanted{false};
  Job job;
  bool answer = false;
  HEV wake = 0;
  TID tid = 0;
  bool start_tried = false;
};
Checker& checker() { return dos::immortal<Checker>(); }

thread_local bool t_on_checker = false;

constexpr std::chrono::milliseconds halt_grace{2000};
constexpr std::chrono::milliseconds halt_retry{10};
constexpr std::chrono::microseconds looking_time{50};

// Until a caller hands a job over, for a moment; false when none did.
bool job_handed_over(Checker& c) {
  c.looking.store(true);
  const auto until = std::chrono::steady_clock::now() + looking_time;
  while (std::chrono::steady_clock::now() < until)
    if (!c.looking.load()) return true;
  return !c.looking.exchange(false);
}

// The caller's side: the answer of a quick job comes without sleeping.
void look_for_answer(const Checker& c) {
  const auto until = std::chrono::steady_clock::now() + looking_time;
  while (!c.finished.load() && std::chrono::steady_clock::now() < until) {
  }
}

void serve(ULONG) {
  t_on_checker = true;
  guard_macro_stack();
  Checker& c = checker();
  bool after_set = false;
  for (;;) {
    if (!after_set || !job_handed_over(c)) {
      DosWaitEventSem(c.wake, SEM_INDEFINITE_WAIT);
      ULONG posts = 0;
      DosResetEventSem(c.wake, &posts);
    }
    Job job;
    {
      std::lock_guard guard(c.lock);
      if (!c.busy || c.finished) continue;
      job = c.job;
    }
    after_set = job.for_run;
    bool answer = false;
    if (job.kind == JobKind::check)
      answer = run_number_check(job.text, job.option);
    else
      make_macro_ready(job.macro);
    {
      std::lock_guard guard(c.lock);
      c.answer = answer;
      c.finished = true;
      if (c.abandoned) c.busy = false;
      DosPostEventSem(c.answer_ready);
      if (!c.busy) DosPostEventSem(c.slot_free);
    }
    if (job.completion != 0) WinPostMsg(job.frame, job.completion, nullptr, nullptr);
  }
}

// With the lock held, once the slot is free.
void submit_locked(Checker& c, Job job) {
  c.job = std::move(job);
  c.busy = true;
  c.finished = false;
  c.abandoned = false;
  c.halt_wanted = false;
  ULONG posts = 0;
  DosResetEventSem(c.slot_free, &posts);
  DosResetEventSem(c.answer_ready, &posts);
  if (!c.looking.exchange(false)) DosPostEventSem(c.wake);
}

// With the lock held: until `done` holds (true) or `limit_ms` has passed
// (false), the lock released while waiting on `sem`, which mirrors `done`.
template <class Done>
bool wait_on(HEV sem, std::unique_lock<std::mutex>& guard, Done done, ULONG limit_ms = SEM_INDEFINITE_WAIT) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (!done()) {
    ULONG wait_ms = SEM_INDEFINITE_WAIT;
    if (limit_ms != SEM_INDEFINITE_WAIT) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      wait_ms = static_cast<ULONG>(left.count());
    }
    guard.unlock();
    DosWaitEventSem(sem, wait_ms);
    guard.lock();
  }
  return true;
}

// Waits for the slot, puts the job in and waits for its answer, at most
// check_time_limit when `limited`; then the check is halted and, should even
// the halt not end it, left to finish alone. The slot is given back either
// way. `fallback` answers instead when there is no checker, or when the slot
// is held by such an abandoned check, which may never give it back.
template <class Answer, class Fallback>
Answer wait_for_job(Job job, bool limited, Fallback fallback, Answer (*read)(const Checker&)) {
  if (!start_checker()) return fallback();
  Checker& c = checker();
  std::unique_lock guard(c.lock);
  wait_on(c.slot_free, guard, [&] { return !c.busy || c.abandoned; });
  if (c.busy) {
    guard.unlock();
    return fallback();
  }
  const bool quick = job.for_run;
  submit_locked(c, std::move(job));
  if (quick) {
    guard.unlock();
    look_for_answer(c);
    guard.lock();
  }
  const auto done = [&] { return c.finished.load(); };
  if (!limited) {
    wait_on(c.answer_ready, guard, done);
  } else if (!wait_on(c.answer_ready, guard, done, static_cast<ULONG>(check_time_limit.count()))) {
    const auto give_up = std::chrono::steady_clock::now() + halt_grace;
    while (!c.finished && std::chrono::steady_clock::now() < give_up) {
      guard.unlock();
      halt_thread(c.tid);
      guard.lock();
      wait_on(c.answer_ready, guard, done, static_cast<ULONG>(halt_retry.count()));
    }
    if (!c.finished) {
      c.abandoned = true;
      DosPostEventSem(c.slot_free);
      guard.unlock();
      return fallback();
    }
  }
  const Answer answer = read(c);
  c.busy = false;
  DosPostEventSem(c.slot_free);
  return answer;
}

}  // namespace

bool start_checker() {
  Checker& c = checker();
  std::lock_guard guard(c.lock);
  if (c.tid != 0) return true;
  if (c.start_tried) return false;
  c.start_tried = true;
  if (DosCreateEventSem(nullptr, &c.wake, 0, FALSE) != NO_ERROR ||
      DosCreateEventSem(nullptr, &c.slot_free, 0, TRUE) != NO_ERROR ||
      DosCreateEventSem(nullptr, &c.answer_ready, 0, FALSE) != NO_ERROR ||
      DosCreateThread(&c.tid, serve, 0, CREATE_READY, macro_thread_stack) != NO_ERROR) {
    c.tid = 0;
    tell("cannot start the thread that checks numbers; every number is refused");
    return false;
  }
  return true;
}

bool check_number(std::string_view text, std::string_view option) {
  if (t_on_checker) return false;
  Job job;
  job.text = text;
  job.option = option;
  const bool limited = !on_runner_thread();
  job.for_run = on_runner_thread();
  return wait_for_job<bool>(
      std::move(job), limited, [] { return false; }, [](const Checker& c) { return c.answer; });
}

bool begin_check(std::string_view text, std::string_view option, ULONG completion) {
  if (t_on_checker || !start_checker()) return false;
  Checker& c = checker();
  std::lock_guard guard(c.lock);
  if (c.busy) return false;
  Job job;
  job.text = text;
  job.option = option;
  job.completion = completion;
  job.frame = shell::frame_window();
  submit_locked(c, std::move(job));
  return true;
}

bool check_answer() {
  Checker& c = checker();
  std::lock_guard guard(c.lock);
  if (!c.busy || !c.finished) return false;
  c.busy = false;
  DosPostEventSem(c.slot_free);
  return c.answer;
}

void make_ready_on_checker(int macro) {
  // On the checker itself, or without one, the image is made where it stands.
  const auto here = [&] { return make_macro_ready(macro) == ImageState::ready; };
  if (t_on_checker) {
    here();
    return;
  }
  Job job;
  job.kind = JobKind::tokenize;
  job.macro = macro;
  wait_for_job<bool>(std::move(job), false, here, [](const Checker&) { return true; });
}

void want_check_halted() { checker().halt_wanted = true; }

bool check_halt_wanted() { return t_on_checker && checker().halt_wanted; }

bool checker_busy() {
  Checker& c = checker();
  std::lock_guard guard(c.lock);
  return c.busy && !c.finished;
}

TID checker_thread_id() {
  Checker& c = checker();
  std::lock_guard guard(c.lock);
  return c.tid;
}

bool on_checker_thread() { return t_on_checker; }

}  // namespace macro
