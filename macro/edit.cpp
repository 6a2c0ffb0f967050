// Macro editing (BUTTON on the editable keys).
#include "macro/edit.h"

#include <array>

#include "macro/layout.h"
#include "macro/state.h"
#include "macro/variant.h"

namespace macro {

using namespace os2;

namespace {

struct Subclassed {
  USHORT id;
  PFNWP previous;
};

std::array<Subclassed, 32> previous_procedures;
std::size_t subclassed_count = 0;

PFNWP previous_procedure(USHORT id) {
  for (std::size_t i = 0; i < subclassed_count; ++i)
    if (previous_procedures[i].id == id) return previous_procedures[i].previous;
  return WinDefWindowProc;
}

}  // namespace

void subclass_keys(HWND calculator) {
  subclassed_count = 0;
  for (const KeySpec& key : variant().layout->keys) {
    if (!key.editable || subclassed_count == previous_procedures.size()) continue;
    const HWND window = WinWindowFromID(calculator, key.id);
    if (window == NULLHANDLE) continue;
    previous_procedures[subclassed_count++] = {key.id, WinSubclassWindow(window, BUTTON)};
  }
}

MRESULT BUTTON(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  const USHORT id = WinQueryWindowUShort(window, QWS_ID);
  return previous_procedure(id)(window, message, mp1, mp2);
}

void reload_edited_macros() {}

}  // namespace macro
