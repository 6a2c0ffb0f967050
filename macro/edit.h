// Macro editing: a right click on an editable key opens its macro file in the
// user's editor on an edit thread (with Shift, the key's menu: key_menu.h); the keypad refuses keys until the edit is
// over. The edited image is released and read again on the main thread, once
// no run can be using it.
#pragma once

#include "platform/pm/pm.h"

namespace macro {

// Installs BUTTON on every editable key of the layout, in ascending id order.
void subclass_keys(os2::HWND calculator);
// Gives the keys their own procedures back (WM_DESTROY).
void unsubclass_keys(os2::HWND calculator);
os2::MRESULT BUTTON(os2::HWND window, os2::ULONG message, os2::MPARAM mp1, os2::MPARAM mp2);

// UM_EDIT_DONE: the keypad is free again and the image waits for its reload.
void edit_done();
// UM_EDIT_CHECKED: the edited macro's examples failed; said on screen.
void show_edit_check(os2::HWND calculator);
// UM_EDIT_NOTICE: what the edit thread said at once goes on screen.
void show_edit_notice(os2::HWND calculator);
// Runs macro `index`'s examples beside the keypad, as after an edit: a
// failure comes back as UM_EDIT_CHECKED. `after_edit`: the verdict says that
// --revert puts back the text before the edit.
void check_examples(int index, bool after_edit);
// Reloads the macro images whose edits have ended. Main thread, no run pending.
void reload_edited_macros();

}  // namespace macro
