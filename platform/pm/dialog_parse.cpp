// From a dialog template to a plan of windows in pixels: one entry per item,
// parents before children, in template order. Making the windows is
// dialog_build.cpp's job.
//
// Dialog units scale with the font: across, a quarter of the average
// character width; up, an eighth of the character height.
#include <algorithm>

#include "platform/pm/core.h"

namespace pm::detail {

namespace {

// A negative size in a template means nothing sensible: it becomes empty.
PixelRect to_pixels(const os2::DialogItem& item, FontMetrics m) {
  return {dialog_x(item.x, m), dialog_y(item.y, m), std::max(0, dialog_x(item.cx, m)),
          std::max(0, dialog_y(item.cy, m))};
}

// A text that starts with 0xFF names a resource instead of holding
// characters; a frame's title of that kind shows as empty. Any other text
// ends at its first NUL, as window texts do.
std::string item_text(std::string_view text) {
  if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xFF) return {};
  return std::string(text.substr(0, text.find('\0')));
}

bool add_item(const os2::DialogItem& item, int parent_index, std::vector<ItemPlan>& plan) {
  if (item.class_name == nullptr) return false;
  ItemPlan entry{};
  CreateParams& p = entry.params;
  p.class_name = item.class_name;
  p.text = item_text(item.text);
  p.style = item.style;
  p.id = item.id;
  p.presparams.assign(item.presparams.begin(), item.presparams.end());
  const bool frame = p.class_name == std::string_view(os2::WC_FRAME);
  p.frame_flags = frame ? item.control_data : 0;
  entry.parent_index = parent_index;
  plan.push_back(std::move(entry));
  return true;
}

bool add_tree(const os2::DialogItem& item, int parent_index, FontMetrics m, std::vector<ItemPlan>& plan) {
  if (!add_item(item, parent_index, plan)) return false;
  const int self = static_cast<int>(plan.size()) - 1;
  PixelRect r = to_pixels(item, m);
  // A frame sizes its client to its own interior.
  if (parent_index >= 0 && item.id == os2::FID_CLIENT &&
      plan[parent_index].params.class_name == std::string_view(os2::WC_FRAME)) {
    const PixelRect& frame = plan[parent_index].params.rect;
    r = {0, 0, frame.cx, frame.cy};
  }
  plan[self].params.rect = r;
  for (const os2::DialogItem& child : item.children)
    if (!add_tree(child, self, m, plan)) return false;
  return true;
}

}  // namespace

// An empty plan: the template cannot be built (an item without a class).
std::vector<ItemPlan> plan_dialog(const os2::DialogItem& top, FontMetrics metrics) {
  std::vector<ItemPlan> plan;
  if (metrics.average_char_width <= 0 || metrics.char_height <= 0) return plan;
  if (!add_tree(top, -1, metrics, plan)) plan.clear();
  return plan;
}

}  // namespace pm::detail
