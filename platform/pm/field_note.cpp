// The corner note of an entry field: kept by the core beside the field's
// text, and drawn by the backend apart from it.
#include "platform/dos/dos.h"
#include "platform/pm/core.h"
#include "platform/pm/keypad.h"

namespace pm {

using namespace detail;

bool set_field_note(os2::HWND field, std::string_view note) {
  dos::park_if_suspended();
  Window* w = on_main_thread() ? find(field) : nullptr;
  if (w == nullptr || w->kind != WidgetKind::entry_field) return false;
  if (w->note == note) return true;
  w->note = note;
  core().backend->set_note(field, note);
  return true;
}

std::string field_note(os2::HWND field) {
  const Window* w = on_main_thread() ? find(field) : nullptr;
  return w ? w->note : std::string();
}

}  // namespace pm
