// Macro editing. BUTTON takes a right click on an editable key and starts the
// edit thread, which runs the editor and posts UM_EDIT_DONE from inside the
// critical section, so the message is handled only once the thread has ended.
// The edit thread touches nothing of the calculator: the main thread reloads
// the image when UM_EDIT_DONE comes, or, while a run may be using it, once
// that run's completion has been handled.
#include "macro/edit.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "macro/busy_pointer.h"
#include "macro/editor_command.h"
#include "macro/layout.h"
#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/state.h"
#include "macro/tell.h"
#include "macro/variant.h"
#include "platform/dos/dos.h"
#include "shell/program.h"

namespace macro {

using namespace os2;

namespace {

struct Subclassed {
  USHORT id;
  PFNWP previous;
};

std::array<Subclassed, 32> previous_procedures;
std::size_t subclassed_count = 0;

// Written by the main thread before the edit thread starts; read by it.
HWND edit_frame = NULLHANDLE;
// Written by the edit thread before it posts UM_EDIT_DONE; read on its handling.
std::atomic<bool> editor_failed{false};
// Main thread only: images whose edit has ended and that wait for their reload.
std::bitset<macro_count> reload_pending;

PFNWP previous_procedure(USHORT id) {
  for (std::size_t i = 0; i < subclassed_count; ++i)
    if (previous_procedures[i].id == id) return previous_procedures[i].previous;
  return WinDefWindowProc;
}

void say(const std::string& line) { tell(line); }

// The editor gets the bare file name; it finds the file in the directory it
// inherits, the one the macro was read from.
void edit_macro(ULONG) {
  const editor::Outcome outcome = editor::edit(macro_names[state.edit_macro_index]);
  if (!outcome.ran) say(outcome.said);
  editor_failed = !outcome.ran;
  DosEnterCritSec();
  WinPostMsg(edit_frame, UM_EDIT_DONE, nullptr, nullptr);
  DosExit(EXIT_THREAD, 0);
}

void start_edit(const KeySpec& key) {
  state.edit_macro_index = key.macro;
  state.busy = 1;
  editor_failed = false;
  edit_frame = shell::frame_window();
  if (DosCreateThread(&state.edit_thread, edit_macro, 0, CREATE_READY, 8192) != NO_ERROR) {
    state.busy = 0;
    say(std::string("cannot start an edit of ") + macro_names[key.macro]);
    alarm();
  }
  show_busy_pointer();
}

// A right click: refused during an edit; nothing on a key without a macro.
void on_button2down(HWND window) {
  const KeySpec* key = find_key(*variant().layout, WinQueryWindowUShort(window, QWS_ID));
  if (state.busy) return alarm();
  if (key == nullptr || key->macro == no_macro) return;
  start_edit(*key);
}

}  // namespace

void subclass_keys(HWND calculator) {
  subclassed_count = 0;
  reload_pending.reset();
  for (const KeySpec& key : variant().layout->keys) {
    if (!key.editable || subclassed_count == previous_procedures.size()) continue;
    const HWND window = WinWindowFromID(calculator, key.id);
    if (window == NULLHANDLE) continue;
    previous_procedures[subclassed_count++] = {key.id, WinSubclassWindow(window, BUTTON)};
  }
}

MRESULT BUTTON(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  const USHORT id = WinQueryWindowUShort(window, QWS_ID);
  if (message != WM_BUTTON2DOWN) return previous_procedure(id)(window, message, mp1, mp2);
  on_button2down(window);
  return nullptr;
}

void edit_done() {
  state.busy = 0;
  show_busy_pointer();
  reload_pending.set(static_cast<std::size_t>(state.edit_macro_index));
  if (editor_failed) alarm();
}

void reload_edited_macros() {
  for (int index = 0; index < macro_count; ++index) {
    if (!reload_pending.test(static_cast<std::size_t>(index))) continue;
    reload_pending.reset(static_cast<std::size_t>(index));
    load_macro_image(index);
  }
}

}  // namespace macro
