// The resources each calculator carries as its own module: the keypad
// template (dialog 256), tovalin6's spare template 279, the icon (pointer
// 256), the keyboard (accelerator tables 256 and 257) and the tooltips. All
// of it is constant data, built at compile time; WinLoadDlg and
// WinLoadPointer read it once the main routine has made it the program's
// module, by the ids below. Nothing here creates windows or knows what a key
// does.
#pragma once

#include "platform/pm/dialog_template.h"

namespace resources {

inline constexpr os2::USHORT keypad_dialog = 256;
inline constexpr os2::USHORT spare_dialog = 279;  // tovalin6 only; nothing loads it
inline constexpr os2::USHORT icon_pointer = 256;
// The keypad's keys (accelerator table 256) and the entry keys that pasted
// text may type (257); both made from keyboard.h.
inline constexpr os2::USHORT keyboard_table = 256;
inline constexpr os2::USHORT paste_keys_table = 257;

extern const os2::ResourceModule tovalin;
extern const os2::ResourceModule tovalin2;
extern const os2::ResourceModule tovalin4;
extern const os2::ResourceModule tovalin6;

// The icon all four share.
extern const os2::IconImage icon;

}  // namespace resources
