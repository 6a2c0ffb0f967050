// The key of the FLTK keyboard event being handled, as the window core's
// WM_CHAR describes keys: KC_* flags, a character, a VK_* code.
#pragma once

#include <optional>

#include "platform/pm/pm.h"

namespace pm::fltk {

struct KeyStroke {
  os2::USHORT flags;
  os2::USHORT character;
  os2::USHORT virtual_key;
};

// nullopt for a key the core has no name for (a lone Shift, a dead key, a
// character beyond ASCII).
std::optional<KeyStroke> key_stroke();

}  // namespace pm::fltk
