// The handler only writes the signal's number into a pipe; a thread of its
// own reads it, runs the hooks and ends the process with that signal's
// default action, so that a parent sees how it ended.
#include "shell/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "shell/fatal.h"

namespace shell {
namespace {

constexpr int kEnding[] = {SIGTERM, SIGHUP, SIGINT};
int g_pipe[2] = {-1, -1};

void on_signal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t ignored = ::write(g_pipe[1], &number, 1);
  errno = saved;
}

[[noreturn]] void end_by(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::kill(::getpid(), signal);
  for (;;) pause();
}

void watch() {
  unsigned char number = 0;
  while (::read(g_pipe[0], &number, 1) != 1) {
    if (errno != EINTR) return;
  }
  flush_pending_and(end_by, number);
}

}  // namespace

void end_cleanly_on_signals() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    try {
      std::thread(watch).detach();
    } catch (const std::system_error&) {
      return;  // the signals keep their default action
    }
    struct sigaction ours {};
    ours.sa_handler = on_signal;
    ours.sa_flags = SA_RESTART;
    sigemptyset(&ours.sa_mask);
    for (const int signal : kEnding) sigaction(signal, &ours, nullptr);
    std::atexit(give_way_to_an_ending);
  });
}

}  // namespace shell
