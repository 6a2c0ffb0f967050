// Macro editing. BUTTON takes a right click on an editable key and starts the
// edit thread, which runs the editor and posts UM_EDIT_DONE from inside the
// critical section, so the message is handled only once the thread has ended.
// The edit thread touches nothing of the calculator: the main thread reloads
// the image when UM_EDIT_DONE comes, or, while a run may be using it, once
// that run's completion has been handled.
#include "macro/edit.h"

#include <fcntl.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "macro/busy_pointer.h"
#include "macro/editor_command.h"
#include "macro/key_menu.h"
#include "macro/keypad_record.h"
#include "macro/layout.h"
#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/state.h"
#include "macro/tell.h"
#include "macro/variant.h"
#include "macro/versions.h"
#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/pm/keypad.h"
#include "shell/program.h"
#include "shell/self_command.h"

namespace macro {

using namespace os2;

namespace {

// Process-wide: the edit thread may still run after the keypad is gone.
// Written by the main thread before the edit thread starts; read by it.
HWND edit_frame = NULLHANDLE;
// Written by the edit thread before it posts UM_EDIT_DONE; read on its handling.
std::atomic<bool> editor_failed{false};

// What the edit thread says at once, for the display's tooltip.
std::mutex notice_lock;
std::string notice_text;
// Written to by a right click during an edit that waits for a save
// (xdg-open): the user gives up waiting.
int give_up_pipe[2] = {-1, -1};
std::atomic<bool> waiting_for_save{false};

void notice(const std::string& line) {
  tell(line);
  {
    std::lock_guard guard(notice_lock);
    notice_text = line;
  }
  waiting_for_save = line.find("save it to go on") != std::string::npos;
  WinPostMsg(edit_frame, UM_EDIT_NOTICE, nullptr, nullptr);
}

// A version store that fails is said once per run of the program.
std::atomic<bool> version_store_failed{false};
// The verdict of the edited macro's examples, when one failed: its lines.
std::string edit_check_failure;

PFNWP previous_procedure(USHORT id) {
  if (const KeypadRecord* k = keypad_record())
    for (const KeypadRecord::Subclassed& key : k->subclassed)
      if (key.id == id) return key.previous;
  return WinDefWindowProc;
}

// The file being edited, and the one whose examples are checked after an
// edit: written before the edit thread (the check's thread) starts;
// never destroyed, as those threads may outlive the keypad.
std::string& edit_file = dos::immortal<std::string>();
std::string& checked_file = dos::immortal<std::string>();

// The edited macro's examples, run as `--check` runs them, in a process of
// its own (a fresh calculator; never this one's runner, never the key path).
// Empty when they passed or there are none; else the check's lines.
std::string check_after_edit(const char* name, const std::string& file, bool after_edit) {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error) return {};
  // A key set's file (sets/NAME/FILE) is checked in its set's folder.
  if (const std::size_t slash = file.rfind('/'); slash != std::string::npos) folder += "/" + file.substr(0, slash);
  const shell::Captured check = shell::run_self({"--check", folder, name});
  if (check.status == 0 || shell::self_command().empty()) return {};
  std::string lines = check.out;
  // The tally is for many macros; this is one.
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();
  if (const std::size_t last = lines.rfind('\n'); last != std::string::npos) lines.resize(last);
  if (check.status != 1 || lines.empty()) return std::string(name) + ": its examples could not be run";
  if (!after_edit) return lines;
  // What the user can do about it, besides editing again.
  return lines + "\n" + std::string(name) + ": " + std::string(variant().name) + " --revert " + name +
         " puts back the text before this edit";
}

// The check's thread: its verdict goes to the keypad in UM_EDIT_CHECKED.
// The low bit of the argument says whether an edit came before.
void check_edited_macro(ULONG argument) {
  const ULONG index = argument >> 1;
  std::string failure = check_after_edit(macro_names[index], checked_file, (argument & 1) != 0);
  if (!failure.empty()) {
    {
      std::lock_guard guard(notice_lock);
      edit_check_failure = std::move(failure);
    }
    WinPostMsg(edit_frame, UM_EDIT_CHECKED, nullptr, nullptr);
  }
  DosExit(EXIT_THREAD, 0);
}

// The editor gets the file's name in the macro folder, which it inherits: the
// bare name, or the key set's file (sets/NAME/FILE) when the set holds one.
void edit_macro(ULONG) {
  const char* name = edit_file.c_str();
  if (give_up_pipe[0] < 0 && pipe2(give_up_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    give_up_pipe[0] = give_up_pipe[1] = -1;
  char drained[64];
  while (give_up_pipe[0] >= 0 && read(give_up_pipe[0], drained, sizeof drained) > 0) {
  }
  const editor::Outcome outcome = editor::edit(name, notice, give_up_pipe[0]);
  waiting_for_save = false;
  if (!outcome.ran) tell(outcome.said);
  // The check runs beside the keypad, which is free again meanwhile.
  TID check_thread = 0;
  checked_file = edit_file;
  if (outcome.ran)
    DosCreateThread(&check_thread, check_edited_macro, static_cast<ULONG>(state.edit_macro_index) << 1 | 1,
                    CREATE_READY, 64 * 1024);
  editor_failed = !outcome.ran;
  DosEnterCritSec();
  WinPostMsg(edit_frame, UM_EDIT_DONE, nullptr, nullptr);
  DosExit(EXIT_THREAD, 0);
}

void start_edit(const KeySpec& key) {
  begin_edit(key.macro);
  edit_file = macro_file_of(key.macro);
  editor_failed = false;
  edit_frame = shell::frame_window();
  TID thread = 0;
  if (DosCreateThread(&thread, edit_macro, 0, CREATE_READY, 8192) == NO_ERROR) {
    edit_runs_on(thread);
  } else {
    end_edit();
    tell(std::string("cannot start an edit of ") + macro_names[key.macro]);
    alarm();
  }
  show_busy_pointer();
}

// The key's menu (key_menu.h); the calculator is the key's owner.
void open_key_menu(HWND window, const KeySpec& key, bool at_pointer) {
  const std::optional<std::size_t> choice = pm::popup_menu(window, key_menu_items, at_pointer);
  if (!choice) return;
  // The menu waited for the user: an edit may have begun meanwhile.
  if (*choice == 0) return state.edit_open ? alarm() : start_edit(key);
  const HWND calculator = WinWindowFromID(shell::frame_window(), FID_CLIENT);
  revert_from_keypad(calculator, key.macro, *choice == 2);
}

// A right click: refused during an edit; nothing on a key without a macro.
// With Shift it opens the key's menu.
void on_button2down(HWND window, bool menu) {
  const KeySpec* key = find_key(*variant().layout, WinQueryWindowUShort(window, QWS_ID));
  if (state.edit_open && waiting_for_save && give_up_pipe[1] >= 0) {
    [[maybe_unused]] const auto n = write(give_up_pipe[1], "x", 1);
    return;
  }
  if (state.edit_open) return alarm();
  if (key == nullptr || key->macro == no_macro) return;
  if (menu) return open_key_menu(window, *key, true);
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
  if (message == WM_BUTTON2DOWN) {
    on_button2down(window, (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
    return nullptr;
  }
  if (message == WM_CHAR && is_menu_key(mp1, mp2)) {
    const KeySpec* key = find_key(*variant().layout, id);
    if (state.edit_open) {
      alarm();
    } else if (key != nullptr && key->macro != no_macro) {
      open_key_menu(window, *key, false);
    }
    return nullptr;
  }
  return previous_procedure(id)(window, message, mp1, mp2);
}

void check_examples(int index, bool after_edit) {
  edit_frame = shell::frame_window();
  checked_file = macro_file_of(index);
  TID check_thread = 0;
  DosCreateThread(&check_thread, check_edited_macro, static_cast<ULONG>(index) << 1 | (after_edit ? 1 : 0),
                  CREATE_READY, 64 * 1024);
}

void edit_done() {
  end_edit();
  show_busy_pointer();
  if (KeypadRecord* k = keypad_record())
    k->reload_pending.set(static_cast<std::size_t>(state.edit_macro_index));
  if (editor_failed) alarm();
}

void show_edit_check(HWND calculator) {
  std::string failure;
  {
    std::lock_guard guard(notice_lock);
    failure = std::move(edit_check_failure);
  }
  if (failure.empty()) return;
  // The edited text stays loaded: the user decides what to do about it.
  std::size_t start = 0;
  while (start < failure.size()) {
    const std::size_t end = std::min(failure.find('\n', start), failure.size());
    tell(failure.substr(start, end - start));
    start = end + 1;
  }
  pm::set_tooltip(WinWindowFromID(calculator, display_id), failure);
  alarm();
}

void show_edit_notice(HWND calculator) {
  std::string text;
  {
    std::lock_guard guard(notice_lock);
    text = notice_text;
  }
  pm::set_tooltip(WinWindowFromID(calculator, display_id), text);
  alarm();
}

void reload_edited_macros() {
  KeypadRecord* k = keypad_record();
  if (k == nullptr) return;
  for (int index = 0; index < macro_count; ++index) {
    if (!k->reload_pending.test(static_cast<std::size_t>(index))) continue;
    k->reload_pending.reset(static_cast<std::size_t>(index));
    // The text being replaced is kept first, so that --revert can put it back.
    const RXSTRING& held = macro_images[index].instore[0];
    const std::string before =
        held.strptr != nullptr ? std::string(held.strptr, held.strlength) : std::string();
    load_macro_image(index);
    const RXSTRING& now = macro_images[index].instore[0];
    const std::string_view after = now.strptr != nullptr ? std::string_view(now.strptr, now.strlength) : "";
    std::string error;
    if (!before.empty() && after != before && !keep_version(macro_names[index], before, error) &&
        !version_store_failed.exchange(true))
      tell("the earlier text of " + std::string(macro_names[index]) +
           " cannot be kept (said once): " + error);
  }
}

}  // namespace macro
