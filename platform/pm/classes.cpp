// The class table: the three built-in classes and those the program
// registers. A class is found by its name, the text a template names it by.
#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

WidgetKind client_kind(os2::ULONG) { return WidgetKind::client; }

void add_class(std::string_view name, os2::PFNWP proc, os2::ULONG style, os2::ULONG words,
               WidgetKind (*kind)(os2::ULONG)) {
  Core& c = core();
  std::string key(name);
  auto it = c.classes.find(key);
  if (it != c.classes.end()) {
    // Registering a name again replaces its procedure for windows made later.
    it->second->proc = proc;
    it->second->style = style;
    it->second->window_words = words;
    return;
  }
  auto cls = std::make_unique<WindowClass>(WindowClass{key, proc, style, words, kind});
  c.classes.emplace(std::move(key), std::move(cls));
}

}  // namespace

void register_builtin_classes() {
  for (const ClassDescription* d : {&frame_class, &button_class, &entryfield_class, &textview_class})
    add_class(d->name, d->proc, 0, 0, d->kind);
}

const WindowClass* find_class(std::string_view name) {
  Core& c = core();
  auto it = c.classes.find(std::string(name));
  return it == c.classes.end() ? nullptr : it->second.get();
}

}  // namespace pm::detail

namespace os2 {

BOOL WinRegisterClass(HAB, PCSZ name, PFNWP proc, ULONG style, ULONG window_words) {
  dos::park_if_suspended();
  using namespace pm::detail;
  if (!on_main_thread() || name == nullptr || *name == '\0' || proc == nullptr) return FALSE;
  if (name[0] == '#') return FALSE;  // the built-in names are not the program's to take
  add_class(name, proc, style, window_words, client_kind);
  return TRUE;
}

}  // namespace os2
