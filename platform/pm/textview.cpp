// WC_TEXTVIEW (textview.h): the lines live here, one record per window made
// at WM_CREATE and dropped at WM_DESTROY; the backend mirrors each change.
#include "platform/pm/textview.h"

#include <deque>
#include <unordered_map>

#include "platform/pm/core.h"

namespace pm::detail {

namespace {

using namespace os2;

struct TextView {
  std::deque<std::string> lines;
  std::size_t limit = default_text_view_limit;
};

// Main thread only, as every window procedure.
std::unordered_map<HWND, TextView>& views() {
  // Being local to the function, the table is built on the first call, so it does not depend on
  // the initialization order of other files.
  static std::unordered_map<HWND, TextView> table;
  return table;
}

// Null means that the window has no record, which is how the handlers below turn away other
// windows. The pointer survives insertions into the map, but not the erase at WM_DESTROY.
TextView* view_of(HWND hwnd) {
  auto it = views().find(hwnd);
  return it == views().end() ? nullptr : &it->second;
}

// Makes place for `room` lines about to be added by dropping the oldest. With a limit of 2000,
// 2000 lines held and room 1, the excess is 1. `room` must not exceed the limit, or the erase
// would run past the end; the callers pass 0 or 1, and the limit is at least 1.
void keep_within_limit(HWND hwnd, TextView& view, std::size_t room) {
  if (view.lines.size() + room <= view.limit) return;
  const std::size_t excess = view.lines.size() + room - view.limit;
  view.lines.erase(view.lines.begin(), view.lines.begin() + static_cast<std::ptrdiff_t>(excess));
  core().backend->drop_lines(hwnd, excess);
}

MRESULT textview_wm_create(HWND hwnd) {
  views().try_emplace(hwnd);
  return nullptr;
}

MRESULT textview_wm_destroy(HWND hwnd) {
  views().erase(hwnd);
  return nullptr;
}

MRESULT textview_appendline(HWND hwnd, MPARAM mp1) {
  TextView* view = view_of(hwnd);
  const auto* line = static_cast<const char*>(mp1);
  if (view == nullptr || line == nullptr) return MRFROMLONG(FALSE);
  // Trimming comes before the append, so the deque never holds more than the limit.
  keep_within_limit(hwnd, *view, 1);
  view->lines.emplace_back(line);
  core().backend->append_line(hwnd, view->lines.back());
  return MRFROMLONG(TRUE);
}

MRESULT textview_setlimit(HWND hwnd, MPARAM mp1) {
  TextView* view = view_of(hwnd);
  // Zero is refused because keep_within_limit needs a place for the line being appended.
  const ULONG limit = LONGFROMMP(mp1);
  if (view == nullptr || limit == 0) return MRFROMLONG(FALSE);
  view->limit = limit;
  // With 5 lines held and a new limit of 3, the 2 oldest go now rather than at the next append.
  keep_within_limit(hwnd, *view, 0);
  return MRFROMLONG(TRUE);
}

MRESULT textview_clear(HWND hwnd) {
  TextView* view = view_of(hwnd);
  if (view == nullptr) return MRFROMLONG(FALSE);
  // The count is taken before the deque is cleared; afterwards it would be 0.
  core().backend->drop_lines(hwnd, view->lines.size());
  view->lines.clear();
  return MRFROMLONG(TRUE);
}

MRESULT textview_querylinecount(HWND hwnd) {
  const TextView* view = view_of(hwnd);
  return MRFROMLONG(view ? static_cast<ULONG>(view->lines.size()) : 0);
}

MRESULT textview_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: return textview_wm_create(hwnd);
    case WM_DESTROY: return textview_wm_destroy(hwnd);
    case TVM_APPENDLINE: return textview_appendline(hwnd, mp1);
    case TVM_SETLIMIT: return textview_setlimit(hwnd, mp1);
    case TVM_QUERYLINECOUNT: return textview_querylinecount(hwnd);
    case TVM_CLEAR: return textview_clear(hwnd);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

WidgetKind textview_kind(ULONG) { return WidgetKind::text_view; }

}  // namespace

const ClassDescription textview_class{WC_TEXTVIEW, textview_proc, textview_kind};

}  // namespace pm::detail

namespace pm {

std::vector<std::string> text_view_lines(os2::HWND hwnd) {
  if (!detail::on_main_thread()) return {};
  const detail::TextView* view = detail::view_of(hwnd);
  // The result is a copy, so later appends or trimming do not change it.
  return view ? std::vector<std::string>(view->lines.begin(), view->lines.end()) : std::vector<std::string>{};
}

void input_line_chosen(os2::HWND hwnd, std::size_t index) {
  if (!detail::on_main_thread()) return;
  const detail::TextView* view = detail::view_of(hwnd);
  const detail::Window* window = detail::find(hwnd);
  // An index at or past the number of lines now held is dropped without a message.
  if (view == nullptr || window == nullptr || index >= view->lines.size()) return;
  // A window without an owner reports to its parent instead.
  const os2::HWND owner = window->owner != 0 ? window->owner : window->parent;
  detail::post(owner, os2::WM_CONTROL, os2::MPFROM2SHORT(window->id, os2::TVN_CHOSEN),
               os2::MPFROMLONG(static_cast<os2::ULONG>(index)));
}

}  // namespace pm
