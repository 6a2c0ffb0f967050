// The key menu's revert: the one revert of versions.h, then the reload and
// the examples an edit's end gets.
#include "macro/key_menu.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "macro/edit.h"
#include "macro/key_tooltips.h"
#include "macro/macro_table.h"
#include "macro/state.h"
#include "macro/tell.h"
#include "macro/versions.h"
#include "platform/pm/keypad.h"

namespace macro {

using namespace os2;

bool is_menu_key(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT key = SHORT2FROMMP(mp2);
  if ((flags & KC_VIRTUALKEY) == 0 || (flags & KC_KEYUP) != 0) return false;
  return key == VK_MENU || (key == VK_F10 && (flags & KC_SHIFT) != 0);
}

void revert_from_keypad(HWND calculator, int index, bool shipped) {
  const std::string name = macro_names[index];
  const HWND display = WinWindowFromID(calculator, display_id);
  // A run may be using the image; an open editor holds the file.
  if (state.run_pending || state.edit_open) {
    const std::string line =
        name + " is not reverted while " + (state.edit_open ? "an edit is open" : "a macro runs");
    tell(line);
    pm::set_tooltip(display, line);
    return alarm();
  }
  std::error_code ec;
  const Reverted reverted =
      revert_text(std::filesystem::current_path(ec), name, shipped, macro_file_of(index));
  tell(reverted.said);
  pm::set_tooltip(display, reverted.said);
  if (reverted.status != 0) return alarm();
  if (!reverted.changed) return;
  // The text replaced is kept already (as the revert's), so no edit version.
  load_macro_image(index);
  set_macro_key_tooltips(calculator);
  check_examples(index, false);
}

}  // namespace macro
