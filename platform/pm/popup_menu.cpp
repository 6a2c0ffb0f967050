// A control's popup menu (keypad.h): the core checks the call, the backend
// draws the menu and waits for the user.
#include "platform/pm/core.h"
#include "platform/pm/keypad.h"

namespace pm {

std::optional<std::size_t> popup_menu(os2::HWND control, std::span<const std::string_view> items,
                                      bool at_pointer) {
  if (!detail::on_main_thread() || detail::find(control) == nullptr || items.empty()) return std::nullopt;
  return detail::core().backend->popup_menu(control, items, at_pointer);
}

}  // namespace pm
