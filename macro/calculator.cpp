// The calculator window procedure: one case per message, in message-id order.
#include "macro/calculator.h"

#include "macro/checker.h"
#include "macro/completion.h"
#include "macro/dispatch.h"
#include "macro/edit.h"
#include "macro/halt.h"
#include "macro/key_tooltips.h"
#include "macro/key_set.h"
#include "macro/keypad_record.h"
#include "macro/environment.h"
#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/persistence.h"
#include "macro/recall.h"
#include "macro/registers.h"
#include "macro/runner.h"
#include "macro/settings_view.h"
#include "macro/state.h"
#include "macro/steps.h"
#include "macro/variant.h"
#include "platform/pm/keypad.h"
#include "platform/rexx/command_groups.h"
#include "shell/decimal_mark.h"
#include "shell/fatal.h"
#include "shell/flush.h"
#include "shell/tape_window.h"
#include "shell/program.h"
#include "shell/window_place.h"

namespace macro {

using namespace os2;

namespace {

void on_control(HWND window, USHORT id) {
  const KeyLayout& layout = *variant().layout;
  if (id == layout.scientific_box) {
    switch_form();
    show_form(window);
    state_changed();
    form_step(form_label());
  } else if (id != 0 && id == layout.trace_switch && variant().toggle_trace != nullptr) {
    variant().toggle_trace(window);
  }
}

void on_initdlg(HWND window) {
  make_keypad_record(window);
  register_environment();
  start_checker();                       // it runs the number checks of the state file
  choose_set_at_start(kept_key_set());   // before any macro file is read
  read_macro_image(number_check_macro);  // with this macro; the others are read when on show
  clear_registers();
  subclass_keys(window);
  init_state();
  load_state();
  shell::set_place_keeper(keep_places);  // the keypad's place goes into the same file
  shell::at_fatal(flush_state_now);  // a macro that ends the program keeps the state
  shell::at_flush(flush_state_now);
  // Ctrl+C copies every digit of a result, where the display shows its fit.
  pm::set_copy_source([] { return shell::shown_number(shown_whole(), shell::decimal_mark()); });
  shell::tape_window::set_recall(recall_result);
  shell::at_fatal(rexx::command_groups::end_all_now);  // and leaves no command running
  show_form(window);
  show_decimal_key(window);
  show_entry(window);
  start_runner();
}

// Once per keypad, when it is on show or at a key that comes first.
void read_macros(HWND window) {
  KeypadRecord* k = keypad_record();
  if (k == nullptr || k->macros_read) return;
  k->macros_read = true;
  read_unread_macro_images();
  set_macro_key_tooltips(window);
}

// The keypad is on show: the macro files are read and judged now, and a key
// pressed before they are waits for them.
void on_paint(HWND window) {
  read_macros(window);
  check_images_on_runner();
}

void on_destroy(HWND window) {
  unsubclass_keys(window);
  drop_keypad_record(window);
}

// A run still in progress uses its image, the number check's, the registers
// and the registrations: those are left to the end of the process, which is
// near, rather than freed under it.
void on_close(HWND window) {
  if (state.edit_open) DosSuspendThread(state.edit_thread);
  shell::remember_keypad_place(shell::frame_window());  // while the registers are still here
  flush_state_now();
  if (!state.run_pending) {
    for (int index = 0; index < macro_count; ++index) release_macro_image(index);
    clear_registers();
    deregister_environment();
  }
  WinPostMsg(window, WM_QUIT, nullptr, nullptr);
}

}  // namespace

MRESULT CALCULATOR(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_DESTROY: on_destroy(window); return nullptr;
    case WM_COMMAND:
      read_macros(window);
      on_command(window, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2));
      return nullptr;
    case WM_PAINT: on_paint(window); return nullptr;
    case WM_TIMER: on_halt_timer(window, SHORT1FROMMP(mp1)); return nullptr;
    case WM_CLOSE: on_close(window); return nullptr;
    case WM_CONTROL: on_control(window, SHORT1FROMMP(mp1)); return nullptr;
    case WM_INITDLG: on_initdlg(window); return nullptr;
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);
    case UM_EDIT_DONE: on_edit_done(window); return nullptr;
    case UM_MEMORY_DONE: on_memory_done(window); return nullptr;
    case UM_OPERATOR_DONE: on_operator_done(window); return nullptr;
    case UM_PROGRAM_DONE: on_program_done(window); return nullptr;
    case UM_CHECK_DONE: on_check_done(window); return nullptr;
    case UM_IMAGES_CHECKED: set_macro_key_tooltips(window); return nullptr;
    case UM_RECALL_DONE: on_recall_done(window); return nullptr;
    case UM_EDIT_NOTICE: show_edit_notice(window); return nullptr;
    case UM_EDIT_CHECKED: show_edit_check(window); return nullptr;
    case UM_OPEN_CONSOLE:
      if (variant().open_console != nullptr) variant().open_console();
      return nullptr;
    default: return WinDefWindowProc(window, message, mp1, mp2);
  }
}

}  // namespace macro
