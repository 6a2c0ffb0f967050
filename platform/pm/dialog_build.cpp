// WinLoadDlg: finds the template in the resource module, has it planned in
// pixels (dialog_parse.cpp), makes the windows one by one, tells the client
// (and a dialog procedure, if one was given) with WM_INITDLG, and only then
// shows the frame, so that nothing appears half-built.
#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

const os2::DialogTemplate* find_template(os2::HMODULE module, os2::ULONG id) {
  const os2::ResourceModule* m = module == 0 ? os2::resource_module() : nullptr;
  if (m == nullptr) return nullptr;
  for (const os2::DialogTemplate& t : m->dialogs)
    if (t.id == id) return &t;
  return nullptr;
}

// Children are owned by their parent; the top window by the caller's owner.
os2::HWND build(std::vector<ItemPlan>& plan, os2::HWND parent, os2::HWND owner) {
  std::vector<os2::HWND> made(plan.size(), 0);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    CreateParams& p = plan[i].params;
    const int up = plan[i].parent_index;
    p.parent = up < 0 ? parent : made[static_cast<std::size_t>(up)];
    p.owner = up < 0 ? owner : made[static_cast<std::size_t>(up)];
    made[i] = create_window(p);
    if (made[i] == 0) {
      destroy_window(made[0]);
      return 0;
    }
    apply_tooltip(made[i]);
  }
  return made[0];
}

}  // namespace

}  // namespace pm::detail

namespace os2 {

using namespace pm::detail;

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dlgproc, HMODULE module, ULONG id, PVOID params) {
  dos::park_if_suspended();
  if (!on_main_thread()) return 0;
  const DialogTemplate* t = find_template(module, id);
  if (t == nullptr) return 0;
  std::vector<ItemPlan> plan = plan_dialog(t->item, core().backend->font_metrics());
  if (plan.empty()) return 0;
  const HWND top = build(plan, parent, owner);
  if (top == 0) return 0;
  if (dlgproc) {
    WinSubclassWindow(top, dlgproc);
    WinSendMsg(top, WM_INITDLG, nullptr, params);
  }
  if (const HWND client = WinWindowFromID(top, FID_CLIENT)) WinSendMsg(client, WM_INITDLG, nullptr, params);
  const Window* w = find(top);
  if (w == nullptr) return 0;  // WM_INITDLG destroyed it
  if (w->style & WS_VISIBLE) {
    core().backend->show(top);
    list_widgets_if_asked(top);
  }
  return top;
}

}  // namespace os2
