// The stack guard (stack_guard.h). The fault handler touches only its own
// thread's constant-initialized records, mprotect, sigaction and sem_post.
#include "platform/rexx/stack_guard.h"

#include <malloc.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dos/immortal.h"
#include "platform/rexx/halt.h"
#include "platform/rexx/memory_ceiling.h"
#include "platform/rexx/rexx.h"

namespace rexx::stack_guard {
namespace {

constexpr std::size_t kBand = std::size_t{64} << 10;
// What must stay below the band: the frames between the band and the next
// clause, and the interpreter's unwinding report.
constexpr std::size_t kRoomBelow = std::size_t{16} << 20;
// A fault this far below the stack's end still counts as running off it: a
// large frame may jump over the system's guard page.
constexpr std::size_t kSlop = std::size_t{1} << 20;
constexpr std::size_t kSignalStack = std::size_t{64} << 10;
constexpr std::size_t kFrameMargin = std::size_t{64} << 10;

struct Guard {
  char* stack_low = nullptr;  // nullptr: this thread has no guard
  char* band_low = nullptr;
  char* band_high = nullptr;
  bool open = false;
};
constinit thread_local Guard t_guard{};
constinit thread_local bool t_tripped = false;
constinit thread_local const char* t_macro = nullptr;

struct Process {
  std::once_flag installed;
  struct sigaction previous {};
  sem_t exhausted{};
  std::atomic<const char*> exhausted_macro{nullptr};
  std::atomic<void (*)(const char*)> handler{nullptr};
};
Process& process() { return dos::immortal<Process>(); }
// Read in the handler: set once before it is installed.
constinit Process* g_process = nullptr;

void close_band(Guard& g) {
  mprotect(g.band_low, static_cast<std::size_t>(g.band_high - g.band_low), PROT_NONE);
  g.open = false;
}

[[noreturn]] void stand_still() {
  for (;;) pause();
}

void on_fault(int, siginfo_t* info, void*) {
  const int saved_errno = errno;
  auto* at = static_cast<char*>(info->si_addr);
  Guard& g = t_guard;
  if (g.stack_low != nullptr && at >= g.band_low && at < g.band_high && !g.open) {
    mprotect(g.band_low, static_cast<std::size_t>(g.band_high - g.band_low), PROT_READ | PROT_WRITE);
    g.open = true;
    t_tripped = true;
    halt::halt_calling_thread();
    errno = saved_errno;
    return;
  }
  if (g.stack_low != nullptr && at + kSlop >= g.stack_low && at < g.band_low) {
    g_process->exhausted_macro.store(t_macro != nullptr ? t_macro : "a macro");
    sem_post(&g_process->exhausted);
    stand_still();
  }
  // Not ours: the fault comes again on return, to the handler before ours.
  sigaction(SIGSEGV, &g_process->previous, nullptr);
  errno = saved_errno;
}

void default_exhausted(const char* macro) {
  std::fprintf(stderr, "%s used up the stack of the thread that runs it\n", macro);
  std::_Exit(EXIT_FAILURE);
}

void watch_for_exhaustion() {
  Process& p = process();
  while (sem_wait(&p.exhausted) != 0) {
  }
  void (*handler)(const char*) = p.handler.load();
  (handler != nullptr ? handler : default_exhausted)(p.exhausted_macro.load());
  std::_Exit(EXIT_FAILURE);  // the handler must not return
}

// Drops the interpreter's traceback (one line for every call level, tens of
// thousands) after a run was halted by the guard; every other line goes
// where it would go without the exit.
os2::LONG quiet_traceback(os2::LONG function, os2::LONG subfunction, os2::PEXIT) {
  const bool traceback = function == os2::RXSIO && subfunction == os2::RXSIOTRC && run_stopped();
  return traceback ? os2::RXEXIT_HANDLED : os2::RXEXIT_NOT_HANDLED;
}
constexpr os2::PCSZ kQuietExit = "TovalinStackGuard";
os2::RXSYSEXIT g_quiet_exits[] = {{kQuietExit, os2::RXSIO}, {nullptr, os2::RXENDLST}};

void install() {
  os2::RexxRegisterExitExe(kQuietExit, quiet_traceback, nullptr);
  Process& p = process();
  sem_init(&p.exhausted, 0, 0);
  g_process = &p;
  std::thread(watch_for_exhaustion).detach();
  struct sigaction ours {};
  ours.sa_sigaction = on_fault;
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&ours.sa_mask);
  sigaction(SIGSEGV, &ours, &p.previous);
}

// The fault handler's stack, as long as the thread lives. At the thread's
// end the stack it had before is its signal stack again (a sanitizer's
// run-time gives back whatever signal stack a thread ends with, as a mapping
// of its own, which a heap block is not), and the band is opened: the C
// library may hand this stack to a later thread.
struct SignalStack {
  std::vector<char> memory = std::vector<char>(kSignalStack);
  stack_t previous{};
  bool installed = false;

  bool install() {
    stack_t alternate{};
    alternate.ss_sp = memory.data();
    alternate.ss_size = memory.size();
    installed = sigaltstack(&alternate, &previous) == 0;
    return installed;
  }
  ~SignalStack() {
    Guard& g = t_guard;
    if (g.stack_low != nullptr)
      mprotect(g.band_low, static_cast<std::size_t>(g.band_high - g.band_low), PROT_READ | PROT_WRITE);
    g = Guard{};
    if (installed) sigaltstack(&previous, nullptr);
  }
  SignalStack() = default;
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;
};

}  // namespace

void arm(std::size_t usable) {
  Guard& g = t_guard;
  if (g.stack_low != nullptr) return;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* address = nullptr;
  std::size_t size = 0;
  pthread_attr_getstack(&attr, &address, &size);
  pthread_attr_destroy(&attr);
  if (size < usable + kBand + kRoomBelow) return;  // too small to guard: left as it is
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  char* low = static_cast<char*>(address);
  const auto high = reinterpret_cast<std::uintptr_t>(low + size);
  char* band_high = reinterpret_cast<char*>((high - usable) / page * page);
  Guard armed{low, band_high - kBand, band_high, false};
  thread_local SignalStack signal_stack;
  if (!signal_stack.install()) return;
  std::call_once(process().installed, install);
  g = armed;
  close_band(g);
}

void run_starting(const char* macro) {
  t_macro = macro;
  t_tripped = false;
}

void run_ended() {
  Guard& g = t_guard;
  if (g.stack_low == nullptr || !g.open) return;
  // Everything below this frame is free again: its pages go back.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  char here = 0;
  const auto below = (reinterpret_cast<std::uintptr_t>(&here) - kFrameMargin) / page * page;
  char* end = reinterpret_cast<char*>(below);
  if (end > g.stack_low) madvise(g.stack_low, static_cast<std::size_t>(end - g.stack_low), MADV_DONTNEED);
  close_band(g);
  malloc_trim(0);  // and what the renewed interpreter gave back
}

bool tripped() { return t_tripped; }

bool run_stopped() { return t_tripped || memory_ceiling::exceeded(); }

os2::PRXSYSEXIT exits_for(os2::PRXSYSEXIT exits) {
  return exits == nullptr && t_guard.stack_low != nullptr ? g_quiet_exits : exits;
}

void on_exhausted(void (*handler)(const char* macro)) { process().handler.store(handler); }

}  // namespace rexx::stack_guard
