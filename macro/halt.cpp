// Halting a run. The runner may not have reached the interpreter yet when
// the halt comes (the run was queued a moment ago): then the halt is tried
// again shortly, until the run's completion says it is over.
#include "macro/halt.h"

#include <cstdio>
#include <string>

#include "macro/runner.h"
#include "macro/state.h"
#include "macro/tell.h"
#include "macro/typeahead.h"
#include "macro/variant.h"
#include "platform/dos/dos.h"
#include "platform/rexx/rexx.h"

namespace macro {

using namespace os2;

namespace {

constexpr ULONG retry_ms = 10;
constexpr ULONG notice_ms = 2000;

struct Halt {
  HWND calculator = 0;   // whose run: a keypad made later starts afresh
  bool asked = false;    // a halt was asked for the run in progress
  bool noticed = false;  // the user was told it cannot be halted
};
Halt halt;

ULONG process_id() {
  PIB* pib = nullptr;
  DosGetInfoBlocks(nullptr, &pib);
  return pib != nullptr ? pib->pib_ulpid : 0;
}

void try_halt(HWND calculator) {
  if (RexxSetHalt(process_id(), runner_thread_id()) != RXARI_OK) WinStartTimer(0, calculator, halt_retry_timer, retry_ms);
}

}  // namespace

bool halts_run(const KeySpec* key, USHORT source) {
  if (!state.run_pending || key == nullptr) return false;
  return key->kind == KeyClass::halt || (key->kind == KeyClass::clear && source == CMDSRC_ACCELERATOR);
}

void halt_run(HWND calculator) {
  if (!state.run_pending) return;
  clear_held_keys();
  if (halt.calculator != calculator) halt = Halt{calculator};
  if (!halt.asked) WinStartTimer(0, calculator, halt_notice_timer, notice_ms);
  halt.asked = true;
  try_halt(calculator);
}

void on_halt_timer(HWND calculator, USHORT timer) {
  WinStopTimer(0, calculator, timer);
  if (halt.calculator != calculator || !halt.asked || !state.run_pending) return;
  if (timer == halt_retry_timer) return try_halt(calculator);
  if (timer != halt_notice_timer || halt.noticed) return;
  halt.noticed = true;
  tell(unhaltable_notice);
}

void halt_over(HWND calculator) {
  if (halt.calculator != calculator || !halt.asked) return;
  halt = Halt{calculator};
  WinStopTimer(0, calculator, halt_retry_timer);
  WinStopTimer(0, calculator, halt_notice_timer);
}

}  // namespace macro
