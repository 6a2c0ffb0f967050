// Macro editing. BUTTON takes a right click on an editable key and starts the
// edit thread, which runs the editor and posts UM_EDIT_DONE from inside the
// critical section, so the message is handled only once the thread has ended.
// The edit thread touches nothing of the calculator: the main thread reloads
// the image when UM_EDIT_DONE comes, or, while a run may be using it, once
// that run's completion has been handled.
#include "macro/edit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "macro/busy_pointer.h"
#include "macro/editor_command.h"
#include "macro/keypad_record.h"
#include "macro/layout.h"
#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/state.h"
#include "macro/tell.h"
#include "macro/variant.h"
#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "shell/program.h"

namespace macro {

using namespace os2;

namespace {

// Process-wide: the edit thread may still run after the keypad is gone.
// Written by the main thread before the edit thread starts; read by it.
HWND edit_frame = NULLHANDLE;
// Written by the edit thread before it posts UM_EDIT_DONE; read on its handling.
std::atomic<bool> editor_failed{false};

PFNWP previous_procedure(USHORT id) {
  if (const KeypadRecord* k = keypad_record())
    for (const KeypadRecord::Subclassed& key : k->subclassed)
      if (key.id == id) return key.previous;
  return WinDefWindowProc;
}

// The editor gets the file's name in the macro folder, which it inherits: the
// bare name, or the key set's file (sets/NAME/FILE) when the set holds one.
// Written by the main thread before the edit thread starts; never destroyed,
// as the edit thread may outlive the keypad.
std::string& edit_file = dos::immortal<std::string>();

void edit_macro(ULONG) {
  const editor::Outcome outcome = editor::edit(edit_file);
  if (!outcome.ran) tell(outcome.said);
  editor_failed = !outcome.ran;
  DosEnterCritSec();
  WinPostMsg(edit_frame, UM_EDIT_DONE, nullptr, nullptr);
  DosExit(EXIT_THREAD, 0);
}

void start_edit(const KeySpec& key) {
  state.edit_macro_index = key.macro;
  edit_file = macro_file_of(key.macro);
  state.edit_open = true;
  editor_failed = false;
  edit_frame = shell::frame_window();
  if (DosCreateThread(&state.edit_thread, edit_macro, 0, CREATE_READY, 8192) != NO_ERROR) {
    state.edit_open = false;
    tell(std::string("cannot start an edit of ") + macro_names[key.macro]);
    alarm();
  }
  show_busy_pointer();
}

// A right click: refused during an edit; nothing on a key without a macro.
void on_button2down(HWND window) {
  const KeySpec* key = find_key(*variant().layout, WinQueryWindowUShort(window, QWS_ID));
  if (state.edit_open) return alarm();
  if (key == nullptr || key->macro == no_macro) return;
  start_edit(*key);
}

}  // namespace

void subclass_keys(HWND calculator) {
  KeypadRecord* k = keypad_record();
  if (k == nullptr) return;
  for (const KeySpec& key : variant().layout->keys) {
    if (!key.editable) continue;
    const HWND window = WinWindowFromID(calculator, key.id);
    if (window == NULLHANDLE) continue;
    k->subclassed.push_back({key.id, WinSubclassWindow(window, BUTTON)});
  }
}

// The keys hear their own WM_DESTROY after the calculator's, when its record
// is gone: their own procedures take it.
void unsubclass_keys(HWND calculator) {
  const KeypadRecord* k = keypad_record();
  if (k == nullptr) return;
  for (const KeypadRecord::Subclassed& key : k->subclassed) {
    const HWND window = WinWindowFromID(calculator, key.id);
    if (window != NULLHANDLE) WinSubclassWindow(window, key.previous);
  }
}

MRESULT BUTTON(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  const USHORT id = WinQueryWindowUShort(window, QWS_ID);
  if (message != WM_BUTTON2DOWN) return previous_procedure(id)(window, message, mp1, mp2);
  on_button2down(window);
  return nullptr;
}

void edit_done() {
  state.edit_open = false;
  show_busy_pointer();
  if (KeypadRecord* k = keypad_record())
    k->reload_pending.set(static_cast<std::size_t>(state.edit_macro_index));
  if (editor_failed) alarm();
}

void reload_edited_macros() {
  KeypadRecord* k = keypad_record();
  if (k == nullptr) return;
  for (int index = 0; index < macro_count; ++index) {
    if (!k->reload_pending.test(static_cast<std::size_t>(index))) continue;
    k->reload_pending.reset(static_cast<std::size_t>(index));
    load_macro_image(index);
  }
}

}  // namespace macro
