// Completion handling. Only the end of an edit clears the busy flag: a run
// that ends while the editor is open must not free the keypad.
#include "macro/completion.h"

#include <cstring>
#include <string>

#include "macro/busy_pointer.h"
#include "macro/checker.h"
#include "macro/dispatch.h"
#include "macro/edit.h"
#include "macro/halt.h"
#include "macro/key_help.h"
#include "macro/run_failure.h"
#include "macro/state.h"
#include "macro/variant.h"
#include "platform/pm/keypad.h"

namespace macro {

using namespace os2;

namespace {

// The run is over: what waited for it may go ahead, an edited macro's reload
// before the held keys that may run it.
void run_over(HWND calculator) {
  state.run_pending = false;
  show_busy_pointer();
  reload_edited_macros();
  describe_macro_keys(calculator);
  run_held_keys(calculator);
}

// The display's tooltip says why it shows "Error" after a failed run, and
// nothing once it shows anything else.
void show_why(HWND calculator) {
  const RunFailure failure = last_failure();
  const bool error_shown = std::strcmp(state.entry_buffer, error_text) == 0;
  pm::set_tooltip(WinWindowFromID(calculator, display_id), error_shown ? failure.text() : std::string());
}

void show_accumulator(HWND calculator) {
  load_entry(state.accumulator);
  show_entry(calculator);
  show_why(calculator);
}

}  // namespace

void on_edit_done(HWND calculator) {
  edit_done();
  // A run in progress may use the edited image: its reload waits for run_over.
  if (!state.run_pending) reload_edited_macros();
  describe_macro_keys(calculator);
}

void on_memory_done(HWND calculator) {
  halt_over(calculator);
  show_entry(calculator);
  run_over(calculator);
}

void on_operator_done(HWND calculator) {
  halt_over(calculator);
  if (std::memcmp(state.accumulator_buffer, error_text, sizeof error_text) == 0) state.pending_operator = 0;
  show_accumulator(calculator);
  state.run_pending = false;
  // A program key pressed while the operator was pending runs on its result.
  const KeySpec* pending = find_key(*variant().layout, state.pending_operator);
  if (pending != nullptr && pending->kind == KeyClass::program) {
    state.pending_operator = 0;
    queue_program_run(*pending);
  }
  if (!state.run_pending) run_over(calculator);
}

// A halted check answers false: the alarm, and the precision stays.
void on_check_done(HWND calculator) {
  halt_over(calculator);
  finish_precision_check(calculator, check_answer());
  run_over(calculator);
}

void on_program_done(HWND calculator) {
  halt_over(calculator);
  show_accumulator(calculator);
  run_over(calculator);
}

}  // namespace macro
