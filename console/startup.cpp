#include "console/startup.h"

#include "console/exits.h"
#include "console/programs.h"
#include "console/state.h"
#include "macro/run_failure.h"
#include "macro/runner.h"
#include "macro/variant.h"
#include "platform/rexx/command_groups.h"
#include "platform/rexxio/rexxio.h"
#include "resources/resources.h"

namespace console {

using namespace os2;

void before_initialize() {
  macro::use_variant(tovalin6_variant);
  PIB* pib = nullptr;
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, &pib);
  console_state.process_id = pib != nullptr ? pib->pib_ulpid : 0;
  console_state.tracing.store(false);  // as the switch reads at start
}

namespace {

// Beside the keypad, level with its foot: where the keypad template puts the
// frame, plus its width and a small gap (dialog units).
POINTL beside_keypad() {
  constexpr LONG gap = 4;
  for (const DialogTemplate& dialog : resources::tovalin6.dialogs)
    if (dialog.id == resources::keypad_dialog) return {dialog.item.x + dialog.item.cx + gap, dialog.item.y};
  return {0, 0};
}

}  // namespace

void after_queue() {
  rexxio::place_console(beside_keypad());
  HWND window = 0;
  console_state.console_handle = REXXCREATEIOWINDOW(HWND_DESKTOP, &window);
  console_state.console_window.store(window);
  rexxio::set_trace_listener(macro::note_trace_line);
  // What a macro's commands print belongs in the console too.
  rexx::command_groups::send_output_to([](std::string_view line) { rexxio::say(line); });
  RexxRegisterExitExe(init_exit_name, init_exit, nullptr);
}

// Tracing ends with the console: a macro still paused goes on untraced
// rather than pausing at every clause with nobody to answer.
void after_loop() {
  if (console_state.tracing.exchange(false))
    RexxResetTrace(console_state.process_id, macro::runner_thread_id());
  rexx::command_groups::send_output_to(nullptr);
  REXXDESTROYIOWINDOW(console_state.console_handle);
  RexxDeregisterExit(init_exit_name, nullptr);
}

}  // namespace console
