// The anchor block and the message queue: start and end of the window core.
// There is one anchor block and one queue, both on the thread that called
// WinInitialize; that thread runs every window procedure.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {
constexpr os2::HAB the_hab = 0x4ab;
constexpr os2::HMQ the_hmq = 0x4d9;
}  // namespace

// Never destroyed: worker threads end with the process and may still post
// while the static destructors run.
Core& core() { return dos::immortal<Core>(); }

bool on_main_thread() {
  const Core& c = core();
  return c.initialized.load() && std::this_thread::get_id() == c.main_thread.load();
}

Window* find(os2::HWND hwnd) {
  Core& c = core();
  auto it = c.windows.find(hwnd);
  return it == c.windows.end() ? nullptr : it->second.get();
}

bool is_live(os2::HWND hwnd) {
  Core& c = core();
  std::lock_guard guard(c.lock);
  return std::binary_search(c.live.begin(), c.live.end(), hwnd);
}

void notify(Lifecycle event, os2::HWND hwnd) {
  if (core().observer) core().observer(event, hwnd);
}

}  // namespace pm::detail

namespace pm {

using namespace detail;

void use_backend(std::unique_ptr<Backend> backend) {
  Core& c = core();
  if (c.initialized) return;  // the running core keeps the backend it opened
  std::lock_guard guard(c.lock);
  c.backend = std::move(backend);
}

std::string initialize_error() { return core().open_error; }

void set_lifecycle_observer(std::function<void(Lifecycle, os2::HWND)> observer) {
  core().observer = std::move(observer);
}

}  // namespace pm

namespace os2 {

using namespace pm::detail;

HAB WinInitialize(ULONG) {
  dos::park_if_suspended();
  Core& c = core();
  if (c.initialized) return 0;
  if (!c.backend) c.backend = pm::make_fltk_backend();
  const ResourceModule* module = resource_module();
  std::string_view name = module ? module->program_name : std::string_view("tovalin");
  c.open_error.clear();
  if (!c.backend->open(name, c.open_error)) {
    if (c.open_error.empty()) c.open_error = "cannot open the display";
    return 0;
  }
  c.main_thread = std::this_thread::get_id();
  c.initialized = true;
  register_builtin_classes();
  return the_hab;
}

BOOL WinTerminate(HAB hab) {
  dos::park_if_suspended();
  Core& c = core();
  if (hab != the_hab || !on_main_thread()) return FALSE;
  // Windows the program left behind go first, newest last as they came.
  while (!c.top_level.empty()) destroy_window(c.top_level.back());
  if (c.queue_exists) WinDestroyMsgQueue(the_hmq);
  c.backend->close();
  c.classes.clear();
  c.pointers.clear();
  c.accelerator_tables.clear();
  c.timers.clear();
  c.focus = c.capture = 0;
  c.initialized = false;
  pm::detail::notify(pm::Lifecycle::terminated, 0);
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
  dos::park_if_suspended();
  Core& c = core();
  if (hab != the_hab || !on_main_thread()) return 0;
  std::lock_guard guard(c.lock);
  if (c.queue_exists) return 0;
  c.queue_exists = true;
  return the_hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  dos::park_if_suspended();
  Core& c = core();
  if (hmq != the_hmq || !on_main_thread()) return FALSE;
  {
    std::lock_guard guard(c.lock);
    if (!c.queue_exists) return FALSE;
    c.queue_exists = false;
    c.queue.clear();
  }
  pm::detail::notify(pm::Lifecycle::queue_destroyed, 0);
  return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) {
  dos::park_if_suspended();
  return on_main_thread() ? find(hwnd) != nullptr : is_live(hwnd);
}

}  // namespace os2
