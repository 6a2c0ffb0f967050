// Timers. As on the system they come from, a timer is not a queued message:
// WM_TIMER is made when the queue is asked for a message and holds nothing
// the caller wants, so a late timer fires once, not once per missed period.
// "Now" is the core's clock: the steady clock, unless a test moves one by
// hand (pm::ManualClock) to have a timer come without waiting for it.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;
using Clock = std::chrono::steady_clock;

bool wanted(ULONG first, ULONG last) {
  return (first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last);
}

}  // namespace

Clock::time_point timer_now() {
  const auto& clock = core().clock;
  return clock ? clock() : Clock::now();
}

bool due_timer(QMSG* out, HWND filter, ULONG first, ULONG last, bool remove) {
  if (!wanted(first, last)) return false;
  const Clock::time_point now = timer_now();
  for (Timer& t : core().timers) {
    if (t.due > now || (filter != 0 && t.hwnd != filter)) continue;
    if (out != nullptr)
      *out = QMSG{t.hwnd, WM_TIMER, MPFROMSHORT(static_cast<USHORT>(t.id)), nullptr, 0, POINTL{0, 0}};
    if (remove) t.due = now + t.interval;
    return true;
  }
  return false;
}

std::optional<std::chrono::milliseconds> time_to_next_timer() {
  const auto& timers = core().timers;
  if (timers.empty()) return std::nullopt;
  const auto next = std::min_element(timers.begin(), timers.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next->due - timer_now());
  return std::max(left, std::chrono::milliseconds(0));
}

void drop_timers(HWND hwnd) {
  std::erase_if(core().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace pm::detail

namespace pm {

ManualClock::ManualClock() : now_(std::chrono::steady_clock::now()) {
  detail::core().clock = [this] { return now_; };
}

ManualClock::~ManualClock() { detail::core().clock = nullptr; }

void ManualClock::advance(std::chrono::milliseconds by) { now_ += by; }

}  // namespace pm

namespace os2 {

using namespace pm::detail;

// Starting a running timer again gives it the new period from now.
ULONG WinStartTimer(HAB, HWND hwnd, ULONG id, ULONG timeout_ms) {
  dos::park_if_suspended();
  if (!on_main_thread() || find(hwnd) == nullptr) return 0;
  const std::chrono::milliseconds interval(timeout_ms);
  auto& timers = core().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) it = timers.insert(timers.end(), Timer{hwnd, id, interval, {}});
  it->interval = interval;
  it->due = timer_now() + interval;
  return id != 0 ? id : 1;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG id) {
  dos::park_if_suspended();
  if (!on_main_thread()) return FALSE;
  return std::erase_if(core().timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) ? TRUE
                                                                                                    : FALSE;
}

}  // namespace os2
