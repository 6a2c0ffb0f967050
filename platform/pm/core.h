// The window core's own records, shared by the files of platform/pm and by
// nobody else: the window table, the class table, the posted-message queue and
// the chosen backend. The public face is pm.h (the system's calls), backend.h
// (what a backend sees) and headless.h (what tests and the key driver see).
//
// Threads: everything here belongs to the main thread (the one that called
// WinInitialize) except the queue and the set of live handles, which
// WinPostMsg reaches from any thread under `Core::lock`.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/pm/backend.h"
#include "platform/pm/dialog_template.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"

namespace pm::detail {

// One built-in or registered window class. Built-in classes are each one
// const description in their own file (frame.cpp, button.cpp, entryfield.cpp).
struct ClassDescription {
  std::string_view name;
  os2::PFNWP proc;
  // What the backend should make for a window of this class and style.
  WidgetKind (*kind)(os2::ULONG style);
};

struct WindowClass {
  std::string name;
  os2::PFNWP proc;
  os2::ULONG style;
  os2::ULONG window_words;
  WidgetKind (*kind)(os2::ULONG style);
};

// What a button keeps between messages; other classes leave it alone.
struct ControlState {
  bool checked = false;
  bool pressed = false;
};

struct Window {
  os2::HWND hwnd = 0;
  const WindowClass* window_class = nullptr;
  os2::PFNWP proc = nullptr;  // the head of the procedure chain
  os2::USHORT id = 0;
  os2::HWND owner = 0;
  os2::HWND parent = 0;             // HWND_DESKTOP for a top-level window
  std::vector<os2::HWND> children;  // in creation order
  std::string text;
  os2::ULONG style = 0;
  os2::ULONG frame_flags = 0;
  std::vector<os2::PresParam> presparams;
  PixelRect rect{};
  WidgetKind kind = WidgetKind::client;
  ControlState control;
  os2::HPOINTER icon = 0;
  std::string tooltip;
  std::string note;  // an entry field's corner note (field_note.cpp)
  // A frame's keyboard (keyboard.cpp): its accelerator table and the table
  // of keys that pasted characters name; both go with the frame.
  os2::HACCEL accelerators = 0;
  os2::HACCEL paste_keys = 0;
  // A frame's focus window while the focus is elsewhere (frame_focus.cpp).
  os2::HWND focus_save = 0;
  // A frame's pointer (frame_pointer.cpp): the busy one is shown.
  bool busy_pointer = false;
  bool destroying = false;
};

// A timer of WinStartTimer (timers.cpp).
struct Timer {
  os2::HWND hwnd;
  os2::ULONG id;
  std::chrono::milliseconds interval;
  std::chrono::steady_clock::time_point due;
};

// Everything a new window needs; WinCreateWindow and WinLoadDlg fill it in.
struct CreateParams {
  os2::HWND parent = os2::HWND_DESKTOP;
  os2::HWND owner = 0;
  std::string_view class_name;
  std::string text;
  os2::ULONG style = 0;
  os2::ULONG frame_flags = 0;
  os2::USHORT id = 0;
  PixelRect rect{};
  std::vector<os2::PresParam> presparams;
  os2::PVOID create_params = nullptr;
};

inline constexpr std::size_t queue_capacity = 4096;

struct Core {
  std::unique_ptr<Backend> backend;
  // Read by any thread (WinPostMsg asks whether it runs on the main thread).
  std::atomic<bool> initialized{false};
  std::atomic<std::thread::id> main_thread{};
  std::string open_error;

  std::unordered_map<std::string, std::unique_ptr<WindowClass>> classes;

  std::unordered_map<os2::HWND, std::unique_ptr<Window>> windows;
  std::vector<os2::HWND> top_level;  // children of the desktop, creation order
  os2::HWND next_handle = 0x10000;
  os2::HWND focus = 0;
  os2::HWND capture = 0;

  std::unordered_map<os2::HPOINTER, const os2::IconImage*> pointers;
  os2::HPOINTER next_pointer = 0x100;

  std::unordered_map<os2::HACCEL, std::vector<os2::ACCEL>> accelerator_tables;
  os2::HACCEL next_accelerator_table = 0x200;
  std::vector<Timer> timers;
  // Where the timers take "now" from; empty: the steady clock. A test sets
  // it through pm::ManualClock (headless.h).
  std::function<std::chrono::steady_clock::time_point()> clock;

  // Delivery stack: true for a WinSendMsg, false for a WinDispatchMsg.
  std::vector<bool> deliveries;

  std::function<void(Lifecycle, os2::HWND)> observer;

  // Shared with other threads: guarded by `lock`.
  std::mutex lock;
  bool queue_exists = false;
  std::deque<os2::QMSG> queue;
  std::vector<os2::HWND> live;  // sorted handles of existing windows
};

Core& core();

// The window behind a handle, or nullptr for a stale or unknown one.
// Main thread only.
Window* find(os2::HWND hwnd);
bool on_main_thread();
bool is_live(os2::HWND hwnd);  // any thread; takes the lock

// Window creation and destruction (windows.cpp).
os2::HWND create_window(const CreateParams& params);
void destroy_window(os2::HWND hwnd);

// Classes (classes.cpp).
void register_builtin_classes();
const WindowClass* find_class(std::string_view name);
extern const ClassDescription frame_class;
extern const ClassDescription button_class;
extern const ClassDescription entryfield_class;
extern const ClassDescription textview_class;

// Messages (messages.cpp).
bool post(os2::HWND hwnd, os2::ULONG msg, os2::MPARAM mp1, os2::MPARAM mp2);

// The jobs asked for by pm::after_drawing (after_drawing.cpp): a backend
// runs them once it has drawn and flushed, before it sleeps; the loop also
// runs them while posted messages keep it from sleeping.
void run_after_drawing();

// Timers (timers.cpp): the time by the timers' clock; the WM_TIMER of the
// first timer that is due, for a queue that holds nothing else the caller
// wants; how long until the next one is due (nullopt: none runs); a window's
// timers go with it.
std::chrono::steady_clock::time_point timer_now();
bool due_timer(os2::QMSG* out, os2::HWND filter, os2::ULONG first, os2::ULONG last, bool remove);
std::optional<std::chrono::milliseconds> time_to_next_timer();
void drop_timers(os2::HWND hwnd);

// The keypad's keyboard (keyboard.cpp): true when a WM_CHAR was taken as a
// command, a copy or a paste and is not to be delivered.
bool keyboard_step(const os2::QMSG& msg);
// Presses the frame's control with that id as a key of its table does
// (keyboard.cpp); false when the queue refused the command.
bool press_command(os2::HWND frame, os2::USHORT id);
// The click of a button pressed by the keyboard, drawn pressed for a moment
// (button.cpp): a push button posts WM_COMMAND with CMDSRC_ACCELERATOR.
bool keyboard_click(os2::HWND button);
// The module's fixed tooltip for the window's id, if it has one (tooltips.cpp).
void apply_tooltip(os2::HWND hwnd);
// After a frame is shown: its widgets on standard error, when asked for
// (widget_listing.cpp).
void list_widgets_if_asked(os2::HWND frame);
// A frame's tables go with it (accelerators.cpp).
void drop_accelerator_tables(Window& frame);
// The top-level window that `hwnd` is in (itself for one); 0 if none.
os2::HWND frame_of(os2::HWND hwnd);

// The keyboard focus of frames (frame_focus.cpp): WinSetFocus tells it
// where the focus goes before it moves; a frame handles WM_ACTIVATE and a
// window's default handling of button 1 through it; a key typed in a frame
// is queued for the frame and goes to the focus window of its turn.
void focus_moving(os2::HWND from, os2::HWND to);
os2::MRESULT frame_wm_activate(os2::HWND frame, os2::MPARAM mp1);
void click_focus(os2::HWND hwnd);
void pointer_focus_to_parent(os2::HWND button);
inline constexpr os2::ULONG typed_key_message = 0x0fff;  // never reaches a window
os2::QMSG routed_input(const os2::QMSG& msg);

// The frame's busy pointer after its delay (frame_pointer.cpp): the timer
// id it uses on the frame, and its WM_TIMER.
inline constexpr os2::ULONG busy_pointer_timer = 0xfff1;
void busy_pointer_due(os2::HWND frame);

// Mapping of colour indexes to RGB (colors.cpp).
std::optional<Rgb> color_from_index(os2::LONG index);
WidgetInfo widget_info(const Window& w);

void notify(Lifecycle event, os2::HWND hwnd);

// Dialog templates (dialog_parse.cpp builds the plan, dialog_build.cpp the windows).
struct ItemPlan {
  CreateParams params;
  int parent_index;  // -1: the top item
};
std::vector<ItemPlan> plan_dialog(const os2::DialogItem& top, FontMetrics metrics);

// Dialog units in pixels, rounded to the nearest: across, a quarter of the
// average character width; up, an eighth of the character height. Templates
// and WinMapDlgPoints both use these, so a window built either way agrees.
constexpr long dialog_to_pixels(long units, int numerator, int denominator) {
  const long v = units * numerator;
  const long half = denominator / 2;
  return (v >= 0 ? v + half : v - half) / denominator;
}
constexpr int dialog_x(long units, FontMetrics m) {
  return static_cast<int>(dialog_to_pixels(units, m.average_char_width, 4));
}
constexpr int dialog_y(long units, FontMetrics m) {
  return static_cast<int>(dialog_to_pixels(units, m.char_height, 8));
}

}  // namespace pm::detail
