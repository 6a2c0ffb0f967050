/*
 * Plays the display's part by recording what the window core reports and feeding back what a user
 * would do. Creating, retitling and destroying windows keep entries_ and frames_ in step with the
 * core's windows, while showing a frame or asking for a paste answers at once through the input_
 * functions. Only woken_ is guarded by mutex_, because post() calls wake() from other threads too.
 */
#include "platform/pm/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/pm/core.h"

namespace pm::detail {

bool HeadlessBackend::open(std::string_view, std::string&) {
  entries_.clear();
  frames_.clear();
  alarms_ = 0;
  clipboard_.clear();
  primary_.clear();
  return true;
}

void HeadlessBackend::create(const WidgetInfo& info) {
  if (info.kind == WidgetKind::entry_field) entries_[info.hwnd] = Entry{info.text, false};
  if (info.kind == WidgetKind::frame) frames_.insert(info.hwnd);
}

void HeadlessBackend::destroy(os2::HWND hwnd) {
  entries_.erase(hwnd);
  frames_.erase(hwnd);
}

void HeadlessBackend::show(os2::HWND hwnd) {
  // erase() finds the frame only once, so a second show posts no further WM_PAINT.
  if (frames_.erase(hwnd) != 0) input_first_drawn(hwnd);
}

void HeadlessBackend::set_text(os2::HWND hwnd, std::string_view text) {
  auto it = entries_.find(hwnd);
  // Text set by the program clears `typed`, so typed_text() answers nullopt until type() runs
  // again.
  if (it != entries_.end()) it->second = Entry{std::string(text), false};
}

std::optional<std::string> HeadlessBackend::typed_text(os2::HWND hwnd) {
  auto it = entries_.find(hwnd);
  if (it == entries_.end() || !it->second.typed) return std::nullopt;
  return it->second.shown;
}

bool HeadlessBackend::type(os2::HWND hwnd, std::string_view text) {
  auto it = entries_.find(hwnd);
  if (it == entries_.end()) return false;
  it->second = Entry{std::string(text), true};
  return true;
}

void HeadlessBackend::copy_text(std::string_view text) { clipboard_ = primary_ = text; }

void HeadlessBackend::request_paste(os2::HWND frame) { input_paste(frame, clipboard_); }

std::optional<std::size_t> HeadlessBackend::popup_menu(os2::HWND, std::span<const std::string_view> items,
                                                       bool) {
  ++menus_shown_;
  // The choice is used up even when no item matches.
  const std::string wanted = std::exchange(menu_choice_, {});
  menu_choice_found_ = false;
  if (wanted.empty()) return std::nullopt;
  // A prefix is enough and the first match wins: "Co" picks 1 from {"Paste", "Copy", "Count"}.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].starts_with(wanted)) {
      menu_choice_found_ = true;
      return i;
    }
  return std::nullopt;
}

// The timeout lets a caller that waits for other threads look again even
// when nothing was posted.
void HeadlessBackend::wait() { wait_at_most(std::chrono::milliseconds(20)); }

void HeadlessBackend::wait_at_most(std::chrono::milliseconds limit) {
  detail::run_after_drawing();  // nothing to draw here
  // Locked only after the jobs ran: one that posts would reach wake(), which takes mutex_ itself.
  std::unique_lock lock(mutex_);
  // A wake that came before the wait ends it at once; a limit of 500 ms is cut to 20, one of 5
  // stays.
  woken_cv_.wait_for(lock, std::min(limit, std::chrono::milliseconds(20)), [this] { return woken_; });
  woken_ = false;
}

void HeadlessBackend::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  woken_cv_.notify_one();
}

}  // namespace pm::detail

namespace pm {

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<detail::HeadlessBackend>(); }

}  // namespace pm
