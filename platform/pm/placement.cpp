// The core keeps a frame's rectangle y-up from the screen's lower left; the
// backend knows the screen and where the window manager put the window.
#include "platform/pm/placement.h"

#include "platform/dos/dos.h"
#include "platform/pm/core.h"

namespace pm {

using namespace detail;

namespace {

Window* frame_window(os2::HWND frame) {
  Window* w = on_main_thread() ? find(frame) : nullptr;
  return w != nullptr && w->kind == WidgetKind::frame ? w : nullptr;
}

}  // namespace

std::optional<ScreenSize> screen_size() {
  dos::park_if_suspended();
  if (!on_main_thread() || !core().initialized) return std::nullopt;
  return core().backend->screen_size();
}

std::optional<FramePlace> frame_place(os2::HWND frame) {
  dos::park_if_suspended();
  const Window* w = frame_window(frame);
  if (w == nullptr) return std::nullopt;
  const std::optional<std::pair<int, int>> origin = core().backend->frame_origin(frame);
  if (!origin) return std::nullopt;
  return FramePlace{origin->first, origin->second, w->rect.cx, w->rect.cy};
}

bool move_frame(os2::HWND frame, int left, int top) {
  dos::park_if_suspended();
  Window* w = frame_window(frame);
  const std::optional<ScreenSize> screen = screen_size();
  if (w == nullptr || !screen) return false;
  w->rect.x = left;
  w->rect.y = screen->height - top - w->rect.cy;
  core().backend->move_frame(frame, left, top);
  return true;
}

}  // namespace pm
