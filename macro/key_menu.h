// The menu of an editable key: Shift and a right click on it, or Shift+F10
// or the menu key while it has the focus, offers its macro's Edit, Revert
// to the previous version and Shipped version (a plain right click still
// edits at once). Revert and Shipped do what `--revert NAME [--shipped]`
// does, then read the macro again and run its examples, as an edit's end
// does; both are refused with the alarm while a macro runs or an edit is open.
#pragma once

#include <array>
#include <string_view>

#include "platform/pm/pm.h"

namespace macro {

inline constexpr std::array<std::string_view, 3> key_menu_items{"Edit", "Revert to the previous version",
                                                                "Shipped version"};

// Shift+F10 or the menu key, pressed (not released): the key's WM_CHAR.
bool is_menu_key(os2::MPARAM mp1, os2::MPARAM mp2);

// Puts back the previous (or shipped) text of macro `index` from the keypad.
void revert_from_keypad(os2::HWND calculator, int index, bool shipped);

}  // namespace macro
