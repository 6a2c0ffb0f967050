/*
 * Looks an id up by scanning the layout's rows, then tries backspace_key.
 */
#include "macro/layout.h"

namespace macro {

const KeySpec* find_key(const KeyLayout& layout, os2::USHORT id) {
  for (const KeySpec& key : layout.keys)
    if (key.id == id) return &key;
  return id == backspace_key.id ? &backspace_key : nullptr;
}

}  // namespace macro
