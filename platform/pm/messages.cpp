// Messages: the posted-message queue, sending through the procedure chain,
// and the default window procedure. The queue is the only part of the core
// that other threads touch; they reach it only through WinPostMsg.
#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

// While posted messages keep coming (a macro that writes without end), the
// backend's input is taken between them after this many, or this long, so
// keys, clicks and the window manager's close are still served.
constexpr int messages_between_polls = 64;
constexpr std::chrono::milliseconds time_between_polls{5};

os2::ULONG now_ms() {
  using namespace std::chrono;
  return static_cast<os2::ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() &
                                 0xFFFFFFFF);
}

bool matches(const os2::QMSG& m, os2::HWND filter, os2::ULONG first, os2::ULONG last) {
  if (filter != 0 && m.hwnd != filter) return false;
  if (first == 0 && last == 0) return true;
  return m.msg >= first && m.msg <= last;
}

// Takes (or, without `remove`, copies) the first message that matches.
bool take(os2::QMSG* out, os2::HWND filter, os2::ULONG first, os2::ULONG last, bool remove) {
  Core& c = core();
  std::lock_guard guard(c.lock);
  for (auto it = c.queue.begin(); it != c.queue.end(); ++it) {
    const os2::QMSG m = routed_input(*it);
    if (!matches(m, filter, first, last)) continue;
    if (out) *out = m;
    if (remove) c.queue.erase(it);
    return true;
  }
  return false;
}

// Served messages since the backend last looked for input.
struct PollPace {
  int served = 0;
  std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();

  void looked() {
    served = 0;
    since = std::chrono::steady_clock::now();
  }
  bool due() {
    return ++served >= messages_between_polls ||
           std::chrono::steady_clock::now() - since >= time_between_polls;
  }
};
PollPace pace;  // main thread only

// A post made inside a critical section waits for its thread to end.
struct DeferredPost {
  os2::HWND hwnd;
  os2::ULONG msg;
  os2::MPARAM mp1, mp2;
};

void post_deferred(void* data) {
  std::unique_ptr<DeferredPost> p(static_cast<DeferredPost*>(data));
  post(p->hwnd, p->msg, p->mp1, p->mp2);
}

// Marks a delivery as sent or dispatched for as long as the procedure runs.
class Delivery {
 public:
  explicit Delivery(bool sent) { core().deliveries.push_back(sent); }
  ~Delivery() { core().deliveries.pop_back(); }
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
};

}  // namespace

bool post(os2::HWND hwnd, os2::ULONG msg, os2::MPARAM mp1, os2::MPARAM mp2) {
  Core& c = core();
  {
    std::lock_guard guard(c.lock);
    if (!c.queue_exists || c.queue.size() >= queue_capacity) return false;
    // NULLHANDLE is the queue itself (WM_QUIT may go there); any other
    // handle must name a window that exists now.
    if (hwnd != 0 && !std::binary_search(c.live.begin(), c.live.end(), hwnd)) return false;
    c.queue.push_back(os2::QMSG{hwnd, msg, mp1, mp2, now_ms(), os2::POINTL{0, 0}});
    // Under the lock, so that the backend cannot be swapped meanwhile.
    c.backend->wake();
  }
  return true;
}

}  // namespace pm::detail

namespace pm {

bool in_send() {
  const auto& d = detail::core().deliveries;
  return !d.empty() && d.back();
}

}  // namespace pm

namespace os2 {

using namespace pm::detail;

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  dos::park_if_suspended();
  // NULLHANDLE means the caller's own queue, and only the main thread has one.
  if (hwnd == 0 && !on_main_thread()) return FALSE;
  if (dos::in_critical_section()) {
    if (hwnd != 0 && !is_live(hwnd)) return FALSE;
    auto p = std::make_unique<DeferredPost>(DeferredPost{hwnd, msg, mp1, mp2});
    dos::run_after_thread_ends(post_deferred, p.release());
    return TRUE;
  }
  return post(hwnd, msg, mp1, mp2) ? TRUE : FALSE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  dos::park_if_suspended();
  const Window* w = on_main_thread() ? find(hwnd) : nullptr;
  if (w == nullptr) return nullptr;
  Delivery sent(true);
  return w->proc(hwnd, msg, mp1, mp2);
}

BOOL WinGetMsg(HAB, QMSG* msg, HWND filter, ULONG first, ULONG last) {
  dos::park_if_suspended();
  if (msg == nullptr || !on_main_thread()) return FALSE;
  Core& c = core();
  for (;;) {
    {
      std::lock_guard guard(c.lock);
      if (!c.queue_exists) {
        *msg = QMSG{0, WM_QUIT, nullptr, nullptr, now_ms(), POINTL{0, 0}};
        return FALSE;
      }
    }
    if (pace.due()) {
      c.backend->poll();
      run_after_drawing();  // posts that keep coming never let the loop sleep
      pace.looked();
    }
    if (take(msg, filter, first, last, true)) return msg->msg == WM_QUIT ? FALSE : TRUE;
    if (due_timer(msg, filter, first, last, true)) return TRUE;
    if (const auto next = time_to_next_timer()) {
      c.backend->wait_at_most(*next);
    } else {
      c.backend->wait();
    }
    pace.looked();
  }
}

BOOL WinPeekMsg(HAB, QMSG* msg, HWND filter, ULONG first, ULONG last, ULONG options) {
  dos::park_if_suspended();
  if (!on_main_thread()) return FALSE;
  const bool remove = (options & PM_REMOVE) != 0;
  return take(msg, filter, first, last, remove) || due_timer(msg, filter, first, last, remove) ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB, const QMSG* msg) {
  dos::park_if_suspended();
  if (msg == nullptr || !on_main_thread()) return nullptr;
  const Window* w = find(msg->hwnd);
  if (w == nullptr) return nullptr;  // its window went while the message waited
  if (msg->msg == WM_CHAR && keyboard_step(*msg)) return MRFROMLONG(TRUE);
  Delivery dispatched(false);
  return w->proc(msg->hwnd, msg->msg, msg->mp1, msg->mp2);
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
  dos::park_if_suspended();
  switch (msg) {
    case WM_BUTTON1DOWN:
      if (on_main_thread()) click_focus(hwnd);
      return nullptr;
    case WM_CLOSE:
      if (!WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr)) WinPostMsg(0, WM_QUIT, nullptr, nullptr);
      return nullptr;
    default: return nullptr;
  }
}

}  // namespace os2
