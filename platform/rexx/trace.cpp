// RexxSetTrace and RexxResetTrace over the "Trace ?R" start (trace.h). The
// switch is kept per thread id and stays on until it is reset: a run started
// while it is on is traced from its first clause.
#include "platform/rexx/trace.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/dos/immortal.h"
#include "platform/rexx/source_check.h"

namespace rexx::trace {
namespace {

using namespace os2;

constexpr std::string_view trace_clause = "Trace ?R;";

struct ThreadTrace {
  bool on = false;
  bool running_traced = false;
  bool trace_off_pending = false;
};

struct Store {
  std::mutex lock;
  std::map<TID, ThreadTrace> threads;
  void (*interrupt)(TID) = nullptr;
  std::atomic<int> threads_on{0};  // lets a run skip the lock when no thread is traced
};
Store& store() { return dos::immortal<Store>(); }

thread_local bool t_in_traced_run = false;

TID calling_thread() {
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, nullptr);
  return tib != nullptr ? tib->tib_ordinal : 0;
}

bool our_process(ULONG pid) {
  PIB* pib = nullptr;
  DosGetInfoBlocks(nullptr, &pib);
  return pib != nullptr && pib->pib_ulpid == pid;
}

bool names_terminal_exit(const RXSYSEXIT* exits) {
  for (const RXSYSEXIT* e = exits; e != nullptr && e->sysexit_code != RXENDLST; ++e)
    if (e->sysexit_code == RXSIO && e->sysexit_name != nullptr) return true;
  return false;
}

void switch_to(ThreadTrace& t, bool on) {
  if (t.on != on) store().threads_on += on ? 1 : -1;
  t.on = on;
}

}  // namespace

bool take_trace_off() {
  Store& s = store();
  std::lock_guard guard(s.lock);
  auto it = s.threads.find(calling_thread());
  if (it == s.threads.end() || !it->second.trace_off_pending) return false;
  it->second.trace_off_pending = false;
  return true;
}

void set_pause_interrupter(void (*interrupt)(TID)) {
  Store& s = store();
  std::lock_guard guard(s.lock);
  s.interrupt = interrupt;
}

std::string traced_source(std::string_view source) {
  std::size_t at = 0;
  if (source.starts_with("#!")) {
    const std::size_t end = source.find('\n');
    at = end == std::string_view::npos ? source.size() : end + 1;
  }
  std::string traced;
  traced.reserve(source.size() + trace_clause.size());
  traced.append(source.substr(0, at)).append(trace_clause).append(source.substr(at));
  return traced;
}

bool wanted(const RXSTRING* instore, const RXSYSEXIT* exits) {
  Store& s = store();
  if (s.threads_on.load() == 0 || t_in_traced_run) return false;
  if (instore == nullptr || instore[0].strptr == nullptr || !names_terminal_exit(exits)) return false;
  {
    std::lock_guard guard(s.lock);
    auto it = s.threads.find(calling_thread());
    if (it == s.threads.end() || !it->second.on) return false;
  }
  return has_clause({instore[0].strptr, instore[0].strlength});
}

TracedRun::TracedRun() {
  t_in_traced_run = true;
  Store& s = store();
  std::lock_guard guard(s.lock);
  ThreadTrace& t = s.threads[calling_thread()];
  t.running_traced = true;
  t.trace_off_pending = false;
}

TracedRun::~TracedRun() {
  t_in_traced_run = false;
  Store& s = store();
  std::lock_guard guard(s.lock);
  ThreadTrace& t = s.threads[calling_thread()];
  t.running_traced = false;
  t.trace_off_pending = false;
}

}  // namespace rexx::trace

namespace os2 {

using namespace rexx::trace;

// 1 answers a process that is not ours: only this program's threads are traced.
APIRET RexxSetTrace(ULONG pid, ULONG tid) {
  if (!our_process(pid)) return 1;
  Store& s = store();
  std::lock_guard guard(s.lock);
  ThreadTrace& t = s.threads[tid];
  switch_to(t, true);
  t.trace_off_pending = false;
  return 0;
}

APIRET RexxResetTrace(ULONG pid, ULONG tid) {
  if (!our_process(pid)) return 1;
  Store& s = store();
  void (*interrupt)(TID) = nullptr;
  {
    std::lock_guard guard(s.lock);
    ThreadTrace& t = s.threads[tid];
    switch_to(t, false);
    t.trace_off_pending = t.running_traced;
    if (t.trace_off_pending) interrupt = s.interrupt;
  }
  // Outside the lock: the console takes its own, and calls take_trace_off.
  if (interrupt != nullptr) interrupt(tid);
  return 0;
}

}  // namespace os2
