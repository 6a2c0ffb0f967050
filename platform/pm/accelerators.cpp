// Accelerator tables: loaded from the program's module, set on a frame, and
// the translation of one WM_CHAR into the WM_COMMAND of the first entry that
// matches it. When a frame uses its table is keyboard.cpp's business.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;

// Keeps accelerator tables in the shared core state under numeric handles and turns a matching key
// press into a command. Loading copies a module's entries into a new table, setting stores its
// handle on a window, and translation looks the handle up and tests entries through matches(). The
// os2 calls park a suspended thread first, then refuse to work off the main thread.
constexpr USHORT modifier_keys = KC_SHIFT | KC_CTRL | KC_ALT;

// The AF_* modifier bits are the KC_* ones.
static_assert(AF_SHIFT == KC_SHIFT && AF_CONTROL == KC_CTRL && AF_ALT == KC_ALT);

// Characters compare whatever Shift: "*" and "+" need it on many keyboards.
bool matches(const ACCEL& a, USHORT flags, USHORT character, USHORT virtual_key) {
  const USHORT held = flags & modifier_keys;
  // Virtual keys need exactly the listed modifiers, Shift included: an entry with only AF_CONTROL
  // rejects Ctrl+Shift. This test comes first, so an entry that also has AF_CHAR is still compared
  // as a virtual key.
  if (a.fs & AF_VIRTUALKEY)
    return (flags & KC_VIRTUALKEY) && a.key == virtual_key && (a.fs & modifier_keys) == held;
  if (a.fs & AF_CHAR) {
    const USHORT wanted = a.fs & (AF_CONTROL | AF_ALT);
    // For a "+" entry with AF_CONTROL, Ctrl+Shift leaves only KC_CTRL after masking, so it
    // matches; adding Alt makes it fail.
    return (flags & KC_CHAR) && a.key == character && wanted == (held & (KC_CTRL | KC_ALT));
  }
  return false;
}

}  // namespace

HWND frame_of(HWND hwnd) {
  // Climbs to the ancestor directly under the desktop; an unknown window or a broken parent chain
  // gives 0.
  const Window* w = find(hwnd);
  while (w != nullptr && w->parent != HWND_DESKTOP) w = find(w->parent);
  return w ? w->hwnd : 0;
}

void drop_accelerator_tables(Window& frame) {
  auto& tables = core().accelerator_tables;
  tables.erase(frame.accelerators);
  tables.erase(frame.paste_keys);
  frame.accelerators = frame.paste_keys = 0;
}

}  // namespace pm::detail

namespace os2 {

using namespace pm::detail;

HACCEL WinLoadAccelTable(HAB, HMODULE module, ULONG id) {
  dos::park_if_suspended();
  const ResourceModule* m = module == 0 ? resource_module() : nullptr;
  if (!on_main_thread() || m == nullptr) return 0;
  for (const AccelTableResource& r : m->accelerators) {
    if (r.id != id) continue;
    Core& c = core();
    const HACCEL handle = c.next_accelerator_table++;
    // The table owns its copy, so loading the same id twice gives two independent handles.
    c.accelerator_tables.emplace(handle, std::vector<ACCEL>(r.keys.begin(), r.keys.end()));
    return handle;
  }
  return 0;
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
  dos::park_if_suspended();
  if (!on_main_thread()) return FALSE;
  Core& c = core();
  // Windows let go of the handle before the table goes, so none keeps a dead one.
  for (auto& [hwnd, w] : c.windows) {
    if (w->accelerators == haccel) w->accelerators = 0;
    if (w->paste_keys == haccel) w->paste_keys = 0;
  }
  return c.accelerator_tables.erase(haccel) ? TRUE : FALSE;
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND frame) {
  dos::park_if_suspended();
  Window* w = on_main_thread() ? find(frame) : nullptr;
  // Handle 0 is accepted and detaches the table without destroying it.
  if (w == nullptr || (haccel != 0 && !core().accelerator_tables.contains(haccel))) return FALSE;
  w->accelerators = haccel;
  return TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND frame) {
  dos::park_if_suspended();
  const Window* w = on_main_thread() ? find(frame) : nullptr;
  return w ? w->accelerators : 0;
}

BOOL WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, QMSG* msg) {
  dos::park_if_suspended();
  if (!on_main_thread() || msg == nullptr || msg->msg != WM_CHAR) return FALSE;
  const auto table = core().accelerator_tables.find(haccel);
  if (table == core().accelerator_tables.end()) return FALSE;
  const USHORT flags = SHORT1FROMMP(msg->mp1);
  if (flags & KC_KEYUP) return FALSE;
  const USHORT character = SHORT1FROMMP(msg->mp2);
  const USHORT virtual_key = SHORT2FROMMP(msg->mp2);
  const auto& keys = table->second;
  // Table order decides: the first matching entry wins.
  const auto hit = std::find_if(keys.begin(), keys.end(),
                                [&](const ACCEL& a) { return matches(a, flags, character, virtual_key); });
  if (hit == keys.end()) return FALSE;
  // The message is rewritten in place, only after a match; on FALSE the caller still has the
  // original key.
  msg->hwnd = hwnd;
  msg->msg = WM_COMMAND;
  msg->mp1 = MPFROMSHORT(hit->cmd);
  msg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
  return TRUE;
}

}  // namespace os2
