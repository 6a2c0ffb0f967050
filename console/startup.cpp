#include "console/startup.h"

#include "console/exits.h"
#include "console/programs.h"
#include "console/state.h"
#include "macro/variant.h"
#include "platform/rexxio/rexxio.h"

namespace console {

using namespace os2;

void before_initialize() {
  macro::use_variant(tovalin6_variant);
  PIB* pib = nullptr;
  TIB* tib = nullptr;
  DosGetInfoBlocks(&tib, &pib);
  console_state.process_id = pib != nullptr ? pib->pib_ulpid : 0;
}

void after_queue() {
  HWND window = 0;
  console_state.console_handle = REXXCREATEIOWINDOW(HWND_DESKTOP, &window);
  console_state.console_window.store(window);
  RexxRegisterExitExe(init_exit_name, init_exit, nullptr);
}

void after_loop() {
  REXXDESTROYIOWINDOW(console_state.console_handle);
  RexxDeregisterExit(init_exit_name, nullptr);
}

}  // namespace console
