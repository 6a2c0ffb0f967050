// The FLTK 1.3 backend: mirrors the core's windows as FLTK widgets on an X
// display and feeds mouse and close requests back to the core. It keeps no
// window state of its own beyond what drawing needs; every decision is the
// core's. FLTK widget coordinates are pixels from the top left of their
// top-level window, so each record keeps the lower left corner of its window
// in those pixels, which is where its children's y-up coordinates start.
//
// Threads: everything runs on the main thread except wake(), which only
// calls Fl::awake.
#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "platform/pm/core.h"
#include "platform/pm/fltk_button.h"
#include "platform/pm/fltk_client.h"
#include "platform/pm/fltk_entry.h"
#include "platform/pm/fltk_frame.h"
#include "platform/pm/fltk_look.h"
#include "platform/pm/fltk_textview.h"
#include "platform/pm/fltk_x11.h"
#include "platform/pm/ui_scale.h"

namespace pm {

namespace {

using fltk::Mirror;

// FLTK widgets are owned by their group, and top-level windows are handed to
// Fl::delete_widget when they go, so a new widget leaves our hands at once.
template <class W, class... Args>
W* make_widget(Args&&... args) {
  Fl_Group::current(nullptr);  // or FLTK would add it to whatever group is open
  return std::make_unique<W>(std::forward<Args>(args)...).release();
}

struct Record {
  // FLTK deletes a window's children with it: the tracker tells us.
  std::unique_ptr<Fl_Widget_Tracker> tracker;
  Mirror* mirror;
  WidgetKind kind;
  os2::HWND frame;  // the top-level window it is drawn in
  int left;         // its lower left corner in that window's pixels
  int bottom;

  Fl_Widget* widget() const { return tracker->widget(); }
};

class FltkBackend final : public Backend {
 public:
  bool open(std::string_view program_name, std::string& error) override;
  void close() override;
  FontMetrics font_metrics() override;
  void create(const WidgetInfo& info) override;
  void destroy(os2::HWND hwnd) override;
  void show(os2::HWND hwnd) override;
  std::optional<ScreenSize> screen_size() override;
  std::optional<std::pair<int, int>> frame_origin(os2::HWND hwnd) override;
  void move_frame(os2::HWND hwnd, int left, int top) override;
  std::vector<WidgetPlace> widget_places(os2::HWND frame) const override;
  void set_text(os2::HWND hwnd, std::string_view text) override;
  std::optional<std::string> typed_text(os2::HWND hwnd) override;
  void set_checked(os2::HWND hwnd, bool checked) override;
  void set_pressed(os2::HWND hwnd, bool pressed) override;
  void set_icon(os2::HWND hwnd, const os2::IconImage& icon) override;
  void set_focus(os2::HWND hwnd) override;
  void set_busy_pointer(os2::HWND frame, bool busy) override;
  void drop_lines(os2::HWND hwnd, std::size_t count) override;
  void append_line(os2::HWND hwnd, std::string_view line) override;
  void alarm() override;
  void set_tooltip(os2::HWND hwnd, std::string_view text) override;
  std::optional<std::size_t> popup_menu(os2::HWND hwnd, std::span<const std::string_view> items,
                                        bool at_pointer) override;
  void set_note(os2::HWND hwnd, std::string_view note) override;
  void copy_text(std::string_view text) override;
  void request_paste(os2::HWND frame) override;
  void wait() override;
  void wait_at_most(std::chrono::milliseconds limit) override;
  void poll() override;
  void wake() override;

 private:
  const Record* find(os2::HWND hwnd) const;
  void create_frame(const WidgetInfo& info);
  void create_child(const WidgetInfo& info);
  Fl_Widget* make_child(const WidgetInfo& info, int x, int y, Mirror*& mirror);
  void choose_scale() const;

  bool open_ = false;
  std::string program_name_;
  std::unordered_map<os2::HWND, Record> records_;
  std::vector<os2::HWND> order_;  // creation order
  os2::HWND ring_ = 0;            // the control that shows the focus ring
  // Set by the first wake() after a wait(): the wake-up pipe under
  // Fl::awake holds at most one byte of ours, so a busy poster never blocks.
  std::atomic<bool> wake_pending_{false};
  std::thread::id main_thread_;  // the one that opened the display and waits
  // Set by a post from the main thread; read only by that thread.
  bool posted_here_ = false;
  bool drawn_without_post();
};

bool FltkBackend::open(std::string_view program_name, std::string& error) {
  if (open_) return true;
  if (!fltk::open_display(error)) return false;
  program_name_ = program_name;
  main_thread_ = std::this_thread::get_id();
  choose_scale();
  static const bool locked = (Fl::lock(), true);  // once: makes Fl::awake work from other threads
  (void)locked;
  open_ = true;
  return true;
}

// Once, from the display's settings and TOVALIN_SCALE; every size follows.
void FltkBackend::choose_scale() const {
  ScaleSources sources;
  if (const char* text = std::getenv("TOVALIN_SCALE")) sources.override_text = text;
  const std::optional<std::string> xft_dpi = fltk::x_resource("Xft.dpi", "Xft.Dpi");
  if (xft_dpi) sources.xft_dpi = *xft_dpi;
  sources.screen_dpi = fltk::screen_dpi();
  const UiScale scale = choose_ui_scale(sources);
  if (!scale.warning.empty()) std::fprintf(stderr, "%s: %s\n", program_name_.c_str(), scale.warning.c_str());
  fltk::set_ui_scale(scale.factor);
}

// Windows the core left behind go now rather than at exit.
void FltkBackend::close() {
  for (auto& [hwnd, record] : records_)
    if (record.kind == WidgetKind::frame && record.widget()) Fl::delete_widget(record.widget());
  records_.clear();
  order_.clear();
  Fl::do_widget_deletion();
}

FontMetrics FltkBackend::font_metrics() { return open_ ? fltk::measure_ui_font() : FontMetrics{7, 16}; }

const Record* FltkBackend::find(os2::HWND hwnd) const {
  const auto it = records_.find(hwnd);
  return it != records_.end() && it->second.widget() ? &it->second : nullptr;
}

void FltkBackend::create(const WidgetInfo& info) {
  if (!open_ || records_.contains(info.hwnd)) return;
  if (info.kind == WidgetKind::frame) {
    create_frame(info);
  } else {
    create_child(info);
  }
}

// Desktop coordinates have their origin at the lower left of the screen.
void FltkBackend::create_frame(const WidgetInfo& info) {
  const int top = fltk::desktop_height() - (info.y + info.cy);
  auto* frame = make_widget<fltk::Frame>(info, info.x, top, program_name_);
  records_.emplace(info.hwnd, Record{std::make_unique<Fl_Widget_Tracker>(frame), frame, WidgetKind::frame,
                                     info.hwnd, 0, info.cy});
  order_.push_back(info.hwnd);
}

void FltkBackend::create_child(const WidgetInfo& info) {
  const Record* parent = find(info.parent);
  Fl_Group* group = parent ? parent->widget()->as_group() : nullptr;
  if (group == nullptr) return;  // only frames and clients hold controls here
  const int x = parent->left + info.x;
  const int y = parent->bottom - info.y - info.cy;
  Mirror* mirror = nullptr;
  Fl_Widget* widget = make_child(info, x, y, mirror);
  group->add(widget);
  if ((info.style & os2::WS_VISIBLE) == 0) widget->hide();
  if ((info.style & os2::WS_DISABLED) != 0) widget->deactivate();
  group->redraw();
  records_.emplace(info.hwnd, Record{std::make_unique<Fl_Widget_Tracker>(widget), mirror, info.kind,
                                     parent->frame, x, y + info.cy});
  order_.push_back(info.hwnd);
}

Fl_Widget* FltkBackend::make_child(const WidgetInfo& info, int x, int y, Mirror*& mirror) {
  using Type = fltk::Button::Type;
  switch (info.kind) {
    case WidgetKind::push_button:
    case WidgetKind::check_box: {
      const Type type = info.kind == WidgetKind::check_box ? Type::check : Type::push;
      auto* b = make_widget<fltk::Button>(info.hwnd, type, x, y, info.cx, info.cy, info.text);
      b->color(fltk::color_or(info.background, FL_BACKGROUND_COLOR));
      b->labelcolor(fltk::color_or(info.foreground, FL_FOREGROUND_COLOR));
      mirror = b;
      return b;
    }
    case WidgetKind::entry_field: {
      auto* e = make_widget<fltk::Entry>(info, x, y, info.cx, info.cy);
      mirror = e;
      return e;
    }
    case WidgetKind::text_view: {
      auto* v = make_widget<fltk::TextView>(info, x, y, info.cx, info.cy);
      mirror = v;
      return v;
    }
    default:  // a client, or a kind this backend has no widget for: a plain area
      break;
  }
  auto* c = make_widget<fltk::Client>(info, x, y, info.cx, info.cy);
  mirror = c;
  return c;
}

// The core tells children before their parent. A child leaves its group at
// once, so that the group's own deletion later does not delete it twice.
void FltkBackend::destroy(os2::HWND hwnd) {
  const auto it = records_.find(hwnd);
  if (it == records_.end()) return;
  if (Fl_Widget* w = it->second.widget()) {
    if (Fl_Group* group = w->parent()) {
      group->remove(w);
      group->redraw();
    }
    w->hide();
    Fl::delete_widget(w);  // deferred: we may be inside one of its handle() calls
  }
  records_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), hwnd), order_.end());
}

void FltkBackend::show(os2::HWND hwnd) {
  const Record* r = find(hwnd);
  if (r == nullptr) return;
  if (r->kind != WidgetKind::frame) {
    r->widget()->show();
    return;
  }
  static_cast<fltk::Frame*>(r->widget())->show_decorated();
}

std::optional<ScreenSize> FltkBackend::screen_size() {
  if (!open_) return std::nullopt;
  return ScreenSize{fltk::desktop_width(), fltk::desktop_height()};
}

// FLTK follows the window manager's moves of a window (its x() and y() are
// the interior's place on the screen once it is shown).
std::optional<std::pair<int, int>> FltkBackend::frame_origin(os2::HWND hwnd) {
  const Record* r = find(hwnd);
  if (r == nullptr || r->kind != WidgetKind::frame) return std::nullopt;
  return std::pair{r->widget()->x(), r->widget()->y()};
}

void FltkBackend::move_frame(os2::HWND hwnd, int left, int top) {
  const Record* r = find(hwnd);
  if (r != nullptr && r->kind == WidgetKind::frame) r->widget()->position(left, top);
}

std::vector<WidgetPlace> FltkBackend::widget_places(os2::HWND frame) const {
  std::vector<WidgetPlace> places;
  const Record* top = find(frame);
  if (top == nullptr || top->kind != WidgetKind::frame) return places;
  const unsigned long window = fltk::x_window_id(*static_cast<const Fl_Window*>(top->widget()));
  for (const os2::HWND hwnd : order_) {
    const Record* r = find(hwnd);
    if (r == nullptr || r->frame != frame) continue;
    const Fl_Widget* w = r->widget();
    std::string text;
    if (const auto* entry = dynamic_cast<const fltk::Entry*>(w)) {
      text = entry->value();
    } else if (const auto* button = dynamic_cast<const fltk::Button*>(w)) {
      text = button->text();
    }
    const int x = r->kind == WidgetKind::frame ? 0 : w->x();
    const int y = r->kind == WidgetKind::frame ? 0 : w->y();
    places.push_back({window, r->kind, x, y, w->w(), w->h(), std::move(text)});
  }
  return places;
}

void FltkBackend::set_text(os2::HWND hwnd, std::string_view text) {
  if (const Record* r = find(hwnd)) r->mirror->mirror_text(text);
}

std::optional<std::string> FltkBackend::typed_text(os2::HWND hwnd) {
  const Record* r = find(hwnd);
  return r ? r->mirror->typed_text() : std::nullopt;
}

void FltkBackend::set_checked(os2::HWND hwnd, bool checked) {
  if (const Record* r = find(hwnd)) r->mirror->mirror_checked(checked);
}

void FltkBackend::set_pressed(os2::HWND hwnd, bool pressed) {
  if (const Record* r = find(hwnd)) r->mirror->mirror_pressed(pressed);
}

void FltkBackend::set_icon(os2::HWND hwnd, const os2::IconImage& icon) {
  const Record* r = find(hwnd);
  if (r && r->kind == WidgetKind::frame) static_cast<fltk::Frame*>(r->widget())->set_icon(icon);
}

// Controls that never take the focus from a click (visible_focus off) are
// left alone by Fl::focus; a client holds the focus itself. A key with the
// core's focus shows a ring, and FLTK's focus goes to the keypad it is on,
// whose keys reach the core.
void FltkBackend::set_focus(os2::HWND hwnd) {
  const Record* r = find(hwnd);
  const bool control =
      r != nullptr && (r->kind == WidgetKind::push_button || r->kind == WidgetKind::check_box);
  if (ring_ != hwnd) {
    if (const Record* old = find(ring_)) old->mirror->mirror_focus_ring(false);
    ring_ = control ? hwnd : 0;
    if (control) r->mirror->mirror_focus_ring(true);
  }
  if (control) {
    if (Fl_Group* keypad = r->widget()->parent(); keypad != nullptr && Fl::focus() != keypad)
      Fl::focus(keypad);
    return;
  }
  if (r != nullptr && Fl::focus() == r->widget()) return;  // a click put it there already
  if (r == nullptr) {
    Fl::focus(nullptr);
  } else if (r->kind == WidgetKind::entry_field) {
    r->widget()->take_focus();
  } else {
    Fl::focus(r->widget());
  }
}

void FltkBackend::set_busy_pointer(os2::HWND frame, bool busy) {
  const Record* r = find(frame);
  if (r && r->kind == WidgetKind::frame) static_cast<fltk::Frame*>(r->widget())->set_busy_pointer(busy);
}

fltk::TextView* text_view_of(const Record* r) {
  return r && r->kind == WidgetKind::text_view ? static_cast<fltk::TextView*>(r->widget()) : nullptr;
}

void FltkBackend::drop_lines(os2::HWND hwnd, std::size_t count) {
  if (fltk::TextView* v = text_view_of(find(hwnd))) v->drop_lines(count);
}

void FltkBackend::append_line(os2::HWND hwnd, std::string_view line) {
  if (fltk::TextView* v = text_view_of(find(hwnd))) v->append_line(line);
}

void FltkBackend::alarm() { fl_beep(FL_BEEP_ERROR); }

void FltkBackend::set_tooltip(os2::HWND hwnd, std::string_view text) {
  if (const Record* r = find(hwnd))
    r->widget()->copy_tooltip(text.empty() ? nullptr : std::string(text).c_str());
}

// FLTK places a popup in the coordinates of the window of the last event;
// from the keyboard, the menu opens just below the control.
std::optional<std::size_t> FltkBackend::popup_menu(os2::HWND hwnd, std::span<const std::string_view> items,
                                                   bool at_pointer) {
  const Record* r = find(hwnd);
  if (r == nullptr) return std::nullopt;
  Fl_Widget* widget = r->widget();
  std::vector<std::string> labels(items.begin(), items.end());
  std::vector<Fl_Menu_Item> menu(labels.size() + 1, Fl_Menu_Item{});
  for (std::size_t i = 0; i < labels.size(); ++i) {
    menu[i].text = labels[i].c_str();
    menu[i].labelfont_ = fltk::ui_font;
    menu[i].labelsize_ = static_cast<Fl_Fontsize>(fltk::ui_font_size());
  }
  int x = Fl::event_x();
  int y = Fl::event_y();
  if (!at_pointer) {
    int root_x = widget->x(), root_y = widget->y() + widget->h();
    for (Fl_Window* w = widget->window(); w != nullptr; w = w->window()) {
      root_x += w->x();
      root_y += w->y();
    }
    x = root_x - (Fl::event_x_root() - Fl::event_x());
    y = root_y - (Fl::event_y_root() - Fl::event_y());
  }
  const Fl_Menu_Item* picked = menu.front().popup(x, y);
  if (picked == nullptr) return std::nullopt;
  return static_cast<std::size_t>(picked - menu.data());
}

void FltkBackend::set_note(os2::HWND hwnd, std::string_view note) {
  const Record* r = find(hwnd);
  if (r && r->kind == WidgetKind::entry_field) static_cast<fltk::Entry*>(r->widget())->set_note(note);
}

// The primary selection (0) and the clipboard (1), as desktop programs do.
void FltkBackend::copy_text(std::string_view text) {
  const int length = static_cast<int>(text.size());
  Fl::copy(text.data(), length, 0);
  Fl::copy(text.data(), length, 1);
}

// The text comes as FL_PASTE to the frame, which hands it to the core.
void FltkBackend::request_paste(os2::HWND frame) {
  const Record* r = find(frame);
  if (r != nullptr && r->kind == WidgetKind::frame) Fl::paste(*r->widget(), 1);
}

// Fl::wait() without an argument returns at once while no window is shown;
// the core may wait before its first window or after its last. The loop
// sleeps in the kernel until X input, a post (the runner's answer comes as
// one, through Fl::awake) or the time limit: never on the processor.
void FltkBackend::wait() {
  if (!drawn_without_post()) return;
  Fl::wait(1e20);
  wake_pending_.store(false);
}

void FltkBackend::wait_at_most(std::chrono::milliseconds limit) {
  if (!drawn_without_post()) return;
  Fl::wait(static_cast<double>(limit.count()) / 1000.0);
  wake_pending_.store(false);
}

// Fl::wait draws the damaged windows before it sleeps, and a drawing may
// post from the main thread (the first drawing of a frame does), which wakes
// nothing: that message would wait for the next X event (and what it starts,
// the macro images' check, would meet the close). So the loop draws first
// and goes back to its queue if the drawing posted. With nothing to draw it
// leaves the flush to Fl::wait: each flush also reads the connection, which
// is an empty read when no input is there.
bool FltkBackend::drawn_without_post() {
  posted_here_ = false;
  if (Fl::damage() != 0) Fl::flush();
  detail::run_after_drawing();
  return !posted_here_;
}

// Between posted messages: FLTK's look would read the connection for
// nothing when no input is there (an empty read per message).
void FltkBackend::poll() {
  if (!fltk::input_waiting()) return;
  Fl::wait(0);
  wake_pending_.store(false);
}

// A post from the main thread needs no wake-up: the loop looks at the queue
// before it sleeps again (a byte through FLTK's pipe and a second pass of
// the loop, with its empty reads, for every message the keypad posts itself).
void FltkBackend::wake() {
  if (std::this_thread::get_id() == main_thread_) {
    posted_here_ = true;
    return;
  }
  if (!wake_pending_.exchange(true)) Fl::awake();
}

}  // namespace

std::unique_ptr<Backend> make_fltk_backend() { return std::make_unique<FltkBackend>(); }

}  // namespace pm
