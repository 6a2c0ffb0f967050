// Halting a run. The runner may not have reached the interpreter yet when
// the halt comes (the run was queued a moment ago): then the halt is tried
// again shortly, until the run's completion says it is over.
#include "macro/halt.h"

#include <string>

#include "macro/checker.h"
#include "macro/dispatch.h"
#include "macro/keypad_record.h"
#include "macro/macro_table.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "macro/tell.h"
#include "macro/typeahead.h"
#include "platform/dos/dos.h"
#include "platform/rexx/rexx.h"

namespace macro {

using namespace os2;

namespace {

constexpr ULONG retry_ms = 10;
constexpr ULONG notice_ms = 2000;

ULONG process_id() {
  PIB* pib = nullptr;
  DosGetInfoBlocks(nullptr, &pib);
  return pib != nullptr ? pib->pib_ulpid : 0;
}

// The run, and the check it may be waiting for; or only the P key's check.
// Tried again until each has been reached: the check the run asks for may
// not have started when the run is reached.
void try_halt(HWND calculator) {
  const bool run = !precision_check_pending();
  if (run) want_run_halted();
  bool reached = !run || halt_thread(runner_thread_id());
  if (checker_busy()) {
    want_check_halted();
    reached = halt_thread(checker_thread_id()) && reached;
  }
  if (!reached) WinStartTimer(0, calculator, halt_retry_timer, retry_ms);
}

const char* halted_macro() {
  if (precision_check_pending() || checker_busy()) return macro_names[number_check_macro];
  return macro_names[run_request().macro];
}

}  // namespace

std::string unhaltable_notice(std::string_view macro) {
  return "the macro " + std::string(macro) + " cannot be halted: it is inside one long operation";
}

bool halt_thread(TID tid) { return tid != 0 && RexxSetHalt(process_id(), tid) == RXARI_OK; }

bool halts_run(const KeySpec* key, USHORT source) {
  if (!state.run_pending || key == nullptr) return false;
  return key->kind == KeyClass::halt || (key->kind == KeyClass::clear && source == CMDSRC_ACCELERATOR);
}

void halt_run(HWND calculator) {
  KeypadRecord* k = keypad_record();
  if (!state.run_pending || k == nullptr) return;
  clear_held_keys();
  if (!k->halt_asked) WinStartTimer(0, calculator, halt_notice_timer, notice_ms);
  k->halt_asked = true;
  try_halt(calculator);
}

void on_halt_timer(HWND calculator, USHORT timer) {
  WinStopTimer(0, calculator, timer);
  KeypadRecord* k = keypad_record();
  if (k == nullptr || !k->halt_asked || !state.run_pending) return;
  if (timer == halt_retry_timer) return try_halt(calculator);
  if (timer != halt_notice_timer || k->halt_noticed) return;
  k->halt_noticed = true;
  tell(unhaltable_notice(halted_macro()));
}

void halt_over(HWND calculator) {
  KeypadRecord* k = keypad_record();
  if (k == nullptr || !k->halt_asked) return;
  k->halt_asked = k->halt_noticed = false;
  WinStopTimer(0, calculator, halt_retry_timer);
  WinStopTimer(0, calculator, halt_notice_timer);
}

}  // namespace macro
