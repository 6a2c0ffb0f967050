// The keypad's font and colours. Helvetica maps through fontconfig to the
// desktop's sans-serif face, so the keypad follows the fonts of the machine.
#include "platform/pm/fltk_look.h"

#include "platform/pm/ui_scale.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace pm::fltk {

namespace {

// Both cases and the digits, as a template's texts mix them.
constexpr std::string_view sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

constexpr Fl_Fontsize font_size_at_96_dpi = 14;
double scale = 1.0;  // main thread only, like all drawing

// One image the size of its window for every window drawn into, made at the
// first drawing and made anew when the window gets another size or another
// X window; freed once its window is gone.
struct BackBuffer {
  std::unique_ptr<Fl_Widget_Tracker> window;
  Window xid = 0;
  int w = 0, h = 0;
  Fl_Offscreen image = 0;

  BackBuffer() = default;
  BackBuffer(BackBuffer&& other) noexcept
      : window(std::move(other.window)), xid(other.xid), w(other.w), h(other.h), image(other.image) {
    other.image = 0;
  }
  BackBuffer& operator=(BackBuffer&& other) noexcept {
    std::swap(window, other.window);
    std::swap(xid, other.xid);
    std::swap(w, other.w);
    std::swap(h, other.h);
    std::swap(image, other.image);
    return *this;
  }
  ~BackBuffer() {
    if (image) fl_delete_offscreen(image);
  }
};

std::vector<BackBuffer>& back_buffers() {
  static std::vector<BackBuffer> buffers;
  return buffers;
}

Fl_Offscreen back_buffer_of(Fl_Window& window) {
  auto& buffers = back_buffers();
  std::erase_if(buffers, [](const BackBuffer& b) { return b.window->deleted(); });
  const Window xid = fl_xid(&window);
  auto it = std::find_if(buffers.begin(), buffers.end(),
                         [&](const BackBuffer& b) { return b.window->widget() == &window; });
  if (it != buffers.end() && it->xid == xid && it->w == window.w() && it->h == window.h()) return it->image;
  if (it != buffers.end()) buffers.erase(it);
  BackBuffer b;
  b.window = std::make_unique<Fl_Widget_Tracker>(&window);
  b.xid = xid;
  b.w = window.w();
  b.h = window.h();
  b.image = fl_create_offscreen(b.w, b.h);
  buffers.push_back(std::move(b));
  return buffers.back().image;
}

// FLTK's own copy goes through its drawing context, which asks the server
// for an exposure report of every copy (a NoExpose event per key, which the
// loop must read for nothing). An image off screen has no hidden parts to
// report, so the copy goes through a context of ours that asks for none.
GC copy_context() {
  static Display* made_on = nullptr;
  static GC gc = nullptr;
  if (gc == nullptr || made_on != fl_display) {
    XGCValues values{};
    values.graphics_exposures = False;
    gc = XCreateGC(fl_display, fl_window, GCGraphicsExposures, &values);  // of the windows' depth
    made_on = fl_display;
  }
  return gc;
}

}  // namespace

void set_ui_scale(double factor) { scale = factor; }

Fl_Fontsize ui_font_size() { return scaled_size(font_size_at_96_dpi, scale); }

int ui_pixels(int pixels_at_96_dpi) { return scaled_size(pixels_at_96_dpi, scale); }

void draw_buffered(Fl_Widget& widget, const std::function<void()>& paint) {
  Fl_Window* window = widget.window();
  if (window == nullptr || !window->shown() || widget.w() <= 0 || widget.h() <= 0) {
    paint();
    return;
  }
  const Fl_Offscreen image = back_buffer_of(*window);
  fl_begin_offscreen(image);
  fl_push_clip(widget.x(), widget.y(), widget.w(), widget.h());
  paint();
  fl_pop_clip();
  fl_end_offscreen();
  XCopyArea(fl_display, image, fl_window, copy_context(), widget.x(), widget.y(),
            static_cast<unsigned>(widget.w()), static_cast<unsigned>(widget.h()), widget.x(), widget.y());
}

FontMetrics measure_ui_font() {
  fl_font(ui_font, ui_font_size());
  const double width = fl_width(sample.data(), static_cast<int>(sample.size()));
  const int average = static_cast<int>(std::lround(width / static_cast<double>(sample.size())));
  return FontMetrics{average > 0 ? average : 1, fl_height() > 0 ? fl_height() : 1};
}

Fl_Color color_or(const std::optional<Rgb>& rgb, Fl_Color system) {
  return rgb ? fl_rgb_color(rgb->r, rgb->g, rgb->b) : system;
}

}  // namespace pm::fltk
