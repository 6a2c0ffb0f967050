// How fast the console takes a macro's output: 100,000 SAY lines of one run,
// through the exit "PMREXXIO" into the console window on the display, timed
// until the console has taken the last of them; against the same run with an
// exit that drops each line, which is what the interpreter alone needs to
// produce them. Run on an X server (./dev bench starts Xvfb). Prints
// "name: value" lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "platform/pm/pm.h"
#include "platform/rexx/rexx.h"
#include "platform/rexxio/rexxio.h"

namespace {

using namespace os2;
using Clock = std::chrono::steady_clock;

constexpr int lines = 100000;
constexpr PCSZ sink_exit = "BENCHSINK";
const std::string source = "do i = 1 to " + std::to_string(lines) + "; say 'line' i; end\n";

int dropped = 0;  // the runs' thread only; per run

LONG drop_line(LONG, LONG subfunction, PEXIT) {
  if (subfunction != RXSIOSAY) return RXEXIT_NOT_HANDLED;
  ++dropped;
  return RXEXIT_HANDLED;
}

struct Run {
  PCSZ exit_name;
  HWND done_to;  // gets WM_QUIT once the run has returned; 0: none
  HEV done = 0;  // posted once the run has returned
  LONG rc = 0;
};

void run_macro(ULONG parameter) {
  auto& run = *reinterpret_cast<Run*>(parameter);
  RXSYSEXIT exits[] = {{run.exit_name, RXSIO}, {nullptr, RXENDLST}};
  RXSTRING instore[2] = {{static_cast<ULONG>(source.size()), const_cast<char*>(source.data())}, {0, nullptr}};
  SHORT rc = 0;
  run.rc =
      static_cast<LONG>(RexxStart(0, nullptr, "FLOOD", instore, nullptr, RXCOMMAND, exits, &rc, nullptr));
  while (run.done_to != 0 && !WinPostMsg(run.done_to, WM_QUIT, nullptr, nullptr)) DosSleep(1);
  DosPostEventSem(run.done);
}

void start_run(Run& run) {
  DosCreateEventSem(nullptr, &run.done, 0, FALSE);
  TID tid = 0;
  DosCreateThread(&tid, run_macro, reinterpret_cast<ULONG>(&run), CREATE_READY, 0);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The interpreter alone, on a thread of its own as the runner has it.
double interpreter_seconds() {
  RexxRegisterExitExe(sink_exit, drop_line, nullptr);
  dropped = 0;
  Run run{sink_exit, 0};
  const auto start = Clock::now();
  start_run(run);
  DosWaitEventSem(run.done, SEM_INDEFINITE_WAIT);
  const double seconds = seconds_since(start);
  return run.rc == 0 && dropped == lines ? seconds : 0;
}

}  // namespace

int main() {
  const HAB hab = WinInitialize(0);
  if (hab == 0) {
    std::fprintf(stderr, "bench_console: %s\n", pm::initialize_error().c_str());
    return 1;
  }
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  HWND console = 0;
  const ULONG handle = REXXCREATEIOWINDOW(HWND_DESKTOP, &console);
  if (handle == 0) {
    std::fprintf(stderr, "bench_console: no console\n");
    return 1;
  }
  // The best of a few: the run is short, and a moment's load would count.
  double alone = interpreter_seconds();
  for (int i = 0; i < 4 && alone > 0; ++i) alone = std::min(alone, interpreter_seconds());

  // The console's client takes the text; the WM_QUIT behind the last line
  // ends the loop once the console has taken them all. The best of a few too.
  double shown = 0;
  LONG rc = 0;
  for (int i = 0; i < 3 && rc == 0; ++i) {
    Run run{rexxio::exit_name, WinWindowFromID(console, FID_CLIENT)};
    const auto start = Clock::now();
    start_run(run);
    QMSG msg{};
    while (WinGetMsg(hab, &msg, 0, 0, 0)) WinDispatchMsg(hab, &msg);
    const double seconds = seconds_since(start);
    DosWaitEventSem(run.done, SEM_INDEFINITE_WAIT);
    rc = run.rc;
    shown = i == 0 ? seconds : std::min(shown, seconds);
  }

  REXXDESTROYIOWINDOW(handle);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  if (rc != 0 || alone == 0) {
    std::fprintf(stderr, "bench_console: a run failed (%ld)\n", static_cast<long>(rc));
    return 1;
  }
  std::printf("console_lines_per_s: %.0f\n", lines / shown);
  std::printf("interpreter_lines_per_s: %.0f\n", lines / alone);
  std::printf("console_to_interpreter_ratio: %.2f\n", shown / alone);
  return 0;
}
