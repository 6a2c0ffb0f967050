// Completion handling. Only the end of an edit clears edit_open: a run
// that ends while the editor is open must not free the keypad.
#include "macro/completion.h"

#include <string>

#include "macro/busy_pointer.h"
#include "macro/checker.h"
#include "macro/dispatch.h"
#include "macro/edit.h"
#include "macro/halt.h"
#include "macro/key_tooltips.h"
#include "macro/run_failure.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "macro/steps.h"
#include "macro/variant.h"
#include "platform/pm/keypad.h"

namespace macro {

using namespace os2;

namespace {

// The run is over: what waited for it may go ahead, an edited macro's reload
// before the held keys that may run it.
void run_over(HWND calculator) {
  end_run();
  show_busy_pointer();
  reload_edited_macros();
  set_macro_key_tooltips(calculator);
  run_held_keys(calculator);
}

// The display's tooltip says why a failed run shows "Error" (the runner's
// verdict), and nothing after a run that went well, whatever it answered.
void show_why(HWND calculator) {
  pm::set_tooltip(WinWindowFromID(calculator, display_id), last_failure().text());
}

// The result as it arrived, every digit the macro told of it, for the tape.
void end_run_step() {
  set_accumulator_whole(take_told_result());
  const std::string_view whole = state.accumulator_whole;
  end_step(whole.empty() ? std::string_view(state.accumulator_buffer) : whole, last_failure().text());
}

void show_accumulator(HWND calculator) {
  load_accumulator();
  show_entry(calculator);
  show_why(calculator);
}

}  // namespace

void on_edit_done(HWND calculator) {
  edit_done();
  // A run in progress may use the edited image: its reload waits for run_over.
  if (!state.run_pending) reload_edited_macros();
  set_macro_key_tooltips(calculator);
}

// MR tells the register's whole text; the other memory keys leave the
// shown number as it was, every digit with it.
void on_memory_done(HWND calculator) {
  halt_over(calculator);
  if (std::string told = take_told_result(); !told.empty()) set_entry_whole(std::move(told));
  const std::string_view whole = state.entry_whole;
  end_memory_step(is_error_text(state.entry_buffer), whole.empty() ? std::string_view(state.entry_buffer) : whole,
                  last_failure().text());
  show_entry(calculator);
  run_over(calculator);
}

void on_operator_done(HWND calculator) {
  halt_over(calculator);
  end_run_step();
  // "Error" ends the chain whether the run failed or the macro answered it
  // (the shipped macros do for a result they cannot give), so the text decides.
  if (is_error_text(state.accumulator_buffer)) drop_operator();
  show_accumulator(calculator);
  end_run();
  // A program key pressed while the operator was pending runs on its result.
  const KeySpec* pending = find_key(*variant().layout, state.pending_operator);
  if (pending != nullptr && pending->kind == KeyClass::program) {
    drop_operator();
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

void finish_recall(HWND calculator) {
  halt_over(calculator);
  show_entry(calculator);
  show_why(calculator);
  run_over(calculator);
}

void on_program_done(HWND calculator) {
  halt_over(calculator);
  end_run_step();
  show_accumulator(calculator);
  run_over(calculator);
}

}  // namespace macro
