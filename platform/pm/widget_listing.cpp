// The window core's description of the widgets (backend.h, geometry_listing):
// asked for through the environment by the tools that drive the program
// from outside, so that they find each key on the screen.
#include <cstdio>
#include <cstdlib>

#include "platform/pm/backend.h"
#include "platform/pm/core.h"

namespace pm::detail {

namespace {

const char* kind_name(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::frame: return "frame";
    case WidgetKind::client: return "client";
    case WidgetKind::push_button: return "push_button";
    case WidgetKind::check_box: return "check_box";
    case WidgetKind::entry_field: return "entry_field";
    case WidgetKind::text_view: return "text_view";
    default: return "window";
  }
}

bool asked() {
  const char* value = std::getenv("TOVALIN_GEOMETRY");
  return value != nullptr && *value != '\0';
}

}  // namespace

void list_widgets_if_asked(os2::HWND frame) {
  if (!asked()) return;
  const std::vector<WidgetPlace> places = core().backend->widget_places(frame);
  for (const WidgetPlace& p : places)
    std::fprintf(stderr, "%s\t%lu\t%s\t%d\t%d\t%d\t%d\t%s\n", geometry_listing.data(), p.x_window,
                 kind_name(p.kind), p.x, p.y, p.cx, p.cy, p.text.c_str());
  if (!places.empty()) std::fflush(stderr);
}

}  // namespace pm::detail
