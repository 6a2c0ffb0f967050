// Key dispatch. Arithmetic never happens here: keys only decide which macro
// runs on which two texts, and the result arrives with the completion.
#include "macro/dispatch.h"

#include <cstring>

#include "macro/busy_pointer.h"
#include "macro/checker.h"
#include "macro/halt.h"
#include "macro/keypad_record.h"
#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/persistence.h"
#include "macro/runner.h"
#include "macro/set_switch.h"
#include "macro/state.h"
#include "macro/steps.h"
#include "macro/typeahead.h"
#include "macro/variant.h"
#include "resources/controls.h"
#include "shell/tape_window.h"

namespace macro {

using namespace os2;

namespace {

constexpr USHORT key_digit_0 = resources::controls::id_of("0", resources::controls::tovalin4);
constexpr std::size_t max_precision_length = precision_size - 1;

const KeySpec* key_of(USHORT id) { return find_key(*variant().layout, id); }

void type_key(HWND calculator, const KeySpec& key) {
  edit_entry(key.id);
  show_entry(calculator);
}

void operator_key(HWND, const KeySpec& key) { press_operator(key); }

void clear_key(HWND calculator, const KeySpec&) {
  clear_calculator();
  show_entry(calculator);
}

// P: a whole number the macros accept becomes the precision. One too long for
// the precision text is refused like any other, never cut. The check runs on
// the checker and may take long: the key is held like a run meanwhile, and
// on_check_done (completion.cpp) finishes it.
void precision_key(HWND, const KeySpec&) {
  KeypadRecord* k = keypad_record();
  const std::string_view text(state.entry_buffer);
  if (k == nullptr || text.size() > max_precision_length || !begin_check(text, "Whole", UM_CHECK_DONE))
    return alarm();
  std::memcpy(k->checked_precision, text.data(), text.size());
  k->checked_precision[text.size()] = '\0';
  k->precision_check_pending = true;
  begin_run();
  show_busy_pointer();
}

// A memory key takes the shown number for its macro and waits for two
// register digits. The accumulator stays: an operator pending on it still
// gets its left operand (2 + 3 MS 0 1 = shows 5).
void memory_key(HWND, const KeySpec& key) {
  begin_memory_key(key.id);
}

void backspace(HWND calculator, const KeySpec&) {
  take_back_entry();
  show_entry(calculator);
}

void no_action(HWND, const KeySpec&) {}

void next_key_set(HWND calculator, const KeySpec&) {
  if (!switch_to_next_set(calculator)) alarm();
}

// H with nothing to halt: tovalin6's console, closed by the user, comes back.
void halt_key(HWND, const KeySpec&) {
  if (variant().open_console != nullptr) variant().open_console();
}

using KeyHandler = void (*)(HWND, const KeySpec&);

// Indexed by KeyClass.
// clang-format off
constexpr KeyHandler key_handlers[] = {
    no_action,     // none
    type_key,      // digit
    type_key,      // entry
    operator_key,  // equals
    operator_key,  // operator_key
    operator_key,  // program
    memory_key,    // memory
    clear_key,     // clear
    precision_key, // precision
    halt_key,      // halt: a run in progress is halted (halt.h), else the console opens
    backspace,     // backspace
    next_key_set,  // key_set
};
// clang-format on
static_assert(std::size(key_handlers) == static_cast<std::size_t>(KeyClass::key_set) + 1);

void queue_memory_run() {
  const KeySpec* key = key_of(state.memory_key);
  if (key == nullptr) return;
  const RXSTRING number = register_argument();
  const bool with_value = key->macro < first_one_argument_macro;
  const RXSTRING value = memory_operand();
  begin_memory_step(key->id, with_value, std::string_view(value.strptr, value.strlength),
                    std::string_view(state.register_number, 2));
  queue_run(key->macro, number, with_value ? &value : nullptr, nullptr, UM_MEMORY_DONE);
}

// Two digits pick the register; C gives up; anything else is refused.
void select_register(const KeySpec* key) {
  if (key != nullptr && key->kind == KeyClass::digit) {
    if (type_register_digit(static_cast<char>('0' + (key->id - key_digit_0)))) queue_memory_run();
    return;
  }
  if (key != nullptr && key->kind == KeyClass::clear) {
    give_up_memory_key();
    return;
  }
  alarm();
}

}  // namespace

// A halt goes first: it frees the keypad even while an edit is open.
// The Tape key changes nothing of the calculation, so it is never held back.
void on_command(HWND calculator, USHORT key, USHORT source) {
  if (key == shell::tape_window::tape_command()) return shell::tape_window::toggle();
  if (halts_run(key_of(key), source)) return halt_run(calculator);
  if (state.edit_open) return alarm();
  if (state.run_pending) {
    if (!hold_key(key)) alarm();
    return;
  }
  dispatch_key(calculator, key);
}

void dispatch_key(HWND calculator, USHORT id) {
  const KeySpec* key = key_of(id);
  if (state.register_digits_expected != 0) return select_register(key);
  if (key == nullptr) return;
  key_handlers[static_cast<std::size_t>(key->kind)](calculator, *key);
}

std::string_view text_of(const RXSTRING& text) { return {text.strptr, text.strlength}; }

void queue_program_run(const KeySpec& key) {
  const RXSTRING operand = second_operand();
  begin_program_step(key.id, text_of(operand));
  queue_run(key.macro, whole_accumulator(), &operand, result_target(), UM_PROGRAM_DONE);
}

void press_operator(const KeySpec& key) {
  const KeySpec* pending = key_of(state.pending_operator);
  if (pending != nullptr && pending->kind == KeyClass::operator_key) {
    hold_operator(key.id);
    const RXSTRING left = whole_accumulator();
    const RXSTRING operand = second_operand();
    begin_operator_step(pending->id, text_of(left), text_of(operand));
    queue_run(pending->macro, left, &operand, result_target(), UM_OPERATOR_DONE);
    return;
  }
  take_entry();
  if (key.kind == KeyClass::program) {
    drop_operator();
    load_accumulator();
    queue_program_run(key);
    return;
  }
  hold_operator(key.id);
}

bool precision_check_pending() {
  const KeypadRecord* k = keypad_record();
  return k != nullptr && k->precision_check_pending;
}

void finish_precision_check(HWND calculator, bool valid) {
  KeypadRecord* k = keypad_record();
  if (k == nullptr) return;
  k->precision_check_pending = false;
  if (!valid) {
    alarm();
    return;
  }
  set_precision(k->checked_precision);
  state_changed();
  precision_step(state.precision);
  load_accumulator();
  show_entry(calculator);
}

void run_held_keys(HWND calculator) {
  USHORT key = 0;
  while (!state.run_pending && next_held_key(key)) dispatch_key(calculator, key);
}

}  // namespace macro
