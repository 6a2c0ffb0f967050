// The program's own resource module (HMODULE 0) and its pointer resource.
// Only the program's own module exists here; any other module handle finds
// nothing.
#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace os2 {

namespace {
const ResourceModule* own_module = nullptr;
constexpr ULONG icon_id = 256;
}  // namespace

void set_resource_module(const ResourceModule* module) { own_module = module; }
const ResourceModule* resource_module() { return own_module; }

HPOINTER WinLoadPointer(HWND, HMODULE module, ULONG id) {
  dos::park_if_suspended();
  using namespace pm::detail;
  if (!on_main_thread() || module != 0 || id != icon_id) return 0;
  if (own_module == nullptr || own_module->icon == nullptr) return 0;
  Core& c = core();
  for (const auto& [handle, image] : c.pointers)
    if (image == own_module->icon) return handle;
  const HPOINTER handle = c.next_pointer++;
  c.pointers.emplace(handle, own_module->icon);
  return handle;
}

}  // namespace os2
