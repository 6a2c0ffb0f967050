// RexxSetHalt over a private signal (halt.h). What the signal handler
// touches is async-signal-safe: lock-free atomics of its own thread, the
// interpreter's handler kept before any halt can be sent, and sigaction.
#include "platform/rexx/halt.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/rexx/command_groups.h"

namespace rexx::halt {
namespace {

using namespace os2;

// Of the calling thread. Constant-initialized, so the handler never runs an
// initializer.
constinit thread_local std::atomic<bool> t_in_run{false};
constinit thread_local std::atomic<bool> t_requested{false};
constinit thread_local std::atomic<bool> t_forwarded{false};

struct InterpreterHandler {
  std::atomic<bool> kept{false};
  struct sigaction action {};
};
InterpreterHandler g_interpreter;

struct Entry {
  TID tid;
  pthread_t thread;
  std::atomic<bool>* requested;
};

// The outermost runs in progress, by thread.
struct Registry {
  std::mutex lock;
  std::vector<Entry> runs;
};
Registry& registry() { return dos::immortal<Registry>(); }

int halt_signal() { return SIGRTMIN + 3; }

TID calling_thread() {
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, nullptr);
  return tib != nullptr ? tib->tib_ordinal : 0;
}

// The interpreter's handler sets the halt of the thread it runs on and
// installs itself again for SIGINT: the program's handler is put back.
void call_interpreter_handler() {
  const struct sigaction& a = g_interpreter.action;
  struct sigaction program {};
  sigaction(SIGINT, nullptr, &program);
  if (a.sa_flags & SA_SIGINFO) {
    siginfo_t info{};
    info.si_signo = SIGINT;
    a.sa_sigaction(SIGINT, &info, nullptr);
  } else if (a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN) {
    a.sa_handler(SIGINT);
  }
  sigaction(SIGINT, &program, nullptr);
}

void on_halt_signal(int) {
  const int saved_errno = errno;
  if (g_interpreter.kept.load(std::memory_order_acquire) && t_in_run.load() && t_requested.load()) {
    t_forwarded.store(true);
    call_interpreter_handler();
  }
  errno = saved_errno;
}

void unregister() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  std::erase_if(r.runs, [](const Entry& e) { return e.requested == &t_requested; });
}

bool our_process(ULONG pid) {
  PIB* pib = nullptr;
  DosGetInfoBlocks(nullptr, &pib);
  return pib != nullptr && pib->pib_ulpid == pid;
}

}  // namespace

void keep_interpreter_handler(const struct sigaction& interpreter) {
  if (g_interpreter.kept.load()) return;
  g_interpreter.action = interpreter;
  struct sigaction ours {};
  ours.sa_handler = on_halt_signal;
  ours.sa_flags = SA_RESTART;
  sigemptyset(&ours.sa_mask);
  sigaction(halt_signal(), &ours, nullptr);
  g_interpreter.kept.store(true, std::memory_order_release);
}

std::atomic<void (*)(TID)> g_read_interrupter{nullptr};

bool halt_requested() { return t_in_run.load() && t_requested.load(); }

void set_read_interrupter(void (*interrupt)(TID)) { g_read_interrupter.store(interrupt); }

void halt_calling_thread() {
  if (!g_interpreter.kept.load(std::memory_order_acquire) || !t_in_run.load()) return;
  t_forwarded.store(true);
  call_interpreter_handler();
}

Run::Run(bool outermost) : outermost_(outermost) {
  if (!outermost_) return;
  t_requested.store(false);
  t_forwarded.store(false);
  // In a run before it can be found: a halt's signal that came between the
  // two would find the run not yet in progress and be dropped, while
  // RexxSetHalt had answered that it reached it.
  t_in_run.store(true);
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.runs.push_back(Entry{calling_thread(), pthread_self(), &t_requested});
}

Run::~Run() {
  if (outermost_ && !done_) {
    t_in_run.store(false);
    unregister();
  }
}

// A nested run (the number check inside "SET") may take the halt meant for
// the macro around it, or start by clearing it: the halt is made again for
// that macro whenever a nested run ends while one is asked for. After a halt
// the thread's interpreter is renewed, whether or not the run saw it: a late
// halt would fail the next run, and a halted run leaves its trace state.
bool Run::ended(APIRET) {
  done_ = true;
  if (!outermost_) {
    if (t_in_run.load() && t_requested.load()) {
      t_forwarded.store(true);
      call_interpreter_handler();
    }
    return false;
  }
  t_in_run.store(false);
  unregister();
  t_requested.store(false);
  return t_forwarded.exchange(false);
}

}  // namespace rexx::halt

namespace os2 {

using namespace rexx::halt;

// RXARI_NOT_FOUND: not this process, or no macro runs on that thread now.
APIRET RexxSetHalt(ULONG pid, ULONG tid) {
  if (!our_process(pid)) return RXARI_NOT_FOUND;
  bool found = false;
  {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (const Entry& e : r.runs) {
      if (e.tid != tid) continue;
      e.requested->store(true);
      pthread_kill(e.thread, halt_signal());
      found = true;
    }
  }
  if (!found) return RXARI_NOT_FOUND;
  // A run waiting for a command sees its halt only when the command ends.
  rexx::command_groups::end_all();
  if (auto interrupt = g_read_interrupter.load()) interrupt(tid);
  return RXARI_OK;
}

}  // namespace os2
