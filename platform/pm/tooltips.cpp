// Tooltips: the core keeps each window's text and the backend shows it. The
// fixed ones come with the template (WinLoadDlg applies the module's tooltips);
// a program sets the rest itself, with the shortcut its resources give.
#include "platform/pm/core.h"
#include "platform/pm/keypad.h"

namespace pm::detail {

namespace {

const os2::ControlTooltip* tooltip_for(os2::USHORT id) {
  const os2::ResourceModule* m = os2::resource_module();
  if (m == nullptr || id == 0) return nullptr;
  for (const os2::ControlTooltip& h : m->tooltips)
    if (h.id == id) return &h;
  return nullptr;
}

std::string with_shortcut(std::string_view text, const os2::ControlTooltip* fixed) {
  std::string tip(text);
  if (fixed != nullptr && !fixed->shortcut.empty()) tip.append(" (").append(fixed->shortcut).append(")");
  return tip;
}

}  // namespace

void apply_tooltip(os2::HWND hwnd) {
  const Window* w = find(hwnd);
  const os2::ControlTooltip* fixed = w ? tooltip_for(w->id) : nullptr;
  if (fixed != nullptr && !fixed->text.empty()) pm::set_tooltip(hwnd, with_shortcut(fixed->text, fixed));
}

}  // namespace pm::detail

namespace pm {

using namespace detail;

bool set_tooltip(os2::HWND hwnd, std::string_view text) {
  Window* w = on_main_thread() ? find(hwnd) : nullptr;
  if (w == nullptr) return false;
  w->tooltip = text;
  core().backend->set_tooltip(hwnd, w->tooltip);
  return true;
}

std::string tooltip(os2::HWND hwnd) {
  const Window* w = on_main_thread() ? find(hwnd) : nullptr;
  return w ? w->tooltip : std::string();
}

bool set_tooltip_with_shortcut(os2::HWND control, std::string_view text) {
  const Window* w = on_main_thread() ? find(control) : nullptr;
  return w != nullptr && set_tooltip(control, with_shortcut(text, tooltip_for(w->id)));
}

}  // namespace pm
