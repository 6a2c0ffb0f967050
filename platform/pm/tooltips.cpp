// Tooltips: the core keeps each window's text and the backend shows it. The
// fixed ones come with the template (WinLoadDlg applies the module's help);
// a program describes the rest itself, with the shortcut its resources give.
#include "platform/pm/core.h"
#include "platform/pm/keypad.h"

namespace pm::detail {

namespace {

const os2::ControlHelp* help_for(os2::USHORT id) {
  const os2::ResourceModule* m = os2::resource_module();
  if (m == nullptr || id == 0) return nullptr;
  for (const os2::ControlHelp& h : m->help)
    if (h.id == id) return &h;
  return nullptr;
}

std::string with_shortcut(std::string_view text, const os2::ControlHelp* help) {
  std::string tip(text);
  if (help != nullptr && !help->shortcut.empty()) tip.append(" (").append(help->shortcut).append(")");
  return tip;
}

}  // namespace

void apply_help(os2::HWND hwnd) {
  const Window* w = find(hwnd);
  const os2::ControlHelp* help = w ? help_for(w->id) : nullptr;
  if (help != nullptr && !help->text.empty()) pm::set_tooltip(hwnd, with_shortcut(help->text, help));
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

bool describe_control(os2::HWND control, std::string_view description) {
  const Window* w = on_main_thread() ? find(control) : nullptr;
  return w != nullptr && set_tooltip(control, with_shortcut(description, help_for(w->id)));
}

}  // namespace pm
