// The program thread (program_thread.h). The hand-over uses the platform's
// event semaphores, so that a wait on either side is one the thread services
// know of (the key driver waits until every thread is idle).
#include "integer/program_thread.h"

#include <atomic>
#include <string>

#include "platform/dos/dos.h"
#include "platform/rexx/command_groups.h"
#include "platform/rexx/stack_guard.h"
#include "shell/fatal.h"

namespace integer {
namespace {

using namespace os2;

HEV g_wanted = 0;  // posted by the caller: g_work is set
HEV g_done = 0;    // posted by the thread: g_work has ended
std::atomic<const std::function<void()>*> g_work{nullptr};

void end_exhausted(const char* program) {
  shell::fatal_exit(std::string("tovalin2: ") + program +
                    " recursed too deeply, past its halt, and used up its stack; the calculator ends");
}

void serve(ULONG) {
  rexx::stack_guard::on_exhausted(end_exhausted);
  rexx::stack_guard::arm(rexx::stack_guard::depth);
  for (;;) {
    DosWaitEventSem(g_wanted, SEM_INDEFINITE_WAIT);
    ULONG posts = 0;
    DosResetEventSem(g_wanted, &posts);
    if (const auto* work = g_work.exchange(nullptr)) {
      (*work)();
      DosPostEventSem(g_done);
    }
  }
}

bool started() {
  static const bool ok = [] {
    shell::at_fatal(rexx::command_groups::end_all_now);  // a signal that ends the program leaves no command
    TID tid = 0;
    return DosCreateEventSem(nullptr, &g_wanted, 0, FALSE) == NO_ERROR &&
           DosCreateEventSem(nullptr, &g_done, 0, FALSE) == NO_ERROR &&
           DosCreateThread(&tid, serve, 0, CREATE_READY, static_cast<ULONG>(rexx::stack_guard::thread_stack)) ==
               NO_ERROR;
  }();
  return ok;
}

}  // namespace

void run_on_program_thread(const std::function<void()>& work) {
  if (!started()) return work();
  ULONG posts = 0;
  DosResetEventSem(g_done, &posts);
  g_work.store(&work);
  DosPostEventSem(g_wanted);
  DosWaitEventSem(g_done, SEM_INDEFINITE_WAIT);
}

}  // namespace integer
