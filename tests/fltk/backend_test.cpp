// The FLTK backend under the real window core, on a private Xvfb: where the
// frame stands, what mouse buttons become, the right-aligned entry field and
// what the user types into it, the close request, and waking the message
// loop from another thread. Input is handed to FLTK's own dispatcher
// (Fl::handle) the way its X event loop would; the end-to-end tests under
// tests/e2e drive the same through the X server.
#include <gtest/gtest.h>
// after GoogleTest: FLTK brings in X11, whose macros (None, Bool) clash with it
#include <FL/Fl.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/extensions/Xdamage.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/pm/backend.h"
#include "platform/pm/fltk_button.h"
#include "platform/pm/fltk_client.h"
#include "platform/pm/fltk_entry.h"
#include "platform/pm/fltk_x11.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"
#include "platform/pm/textview.h"
#include "tests/fltk/xvfb_server.h"

namespace fltktest {
namespace {

using namespace os2;

constexpr USHORT id_key = 10;
constexpr USHORT id_box = 11;
constexpr USHORT id_right = 12;
constexpr USHORT id_left = 13;
constexpr ULONG entry_style = WS_VISIBLE | WS_TABSTOP | ES_AUTOSCROLL | ES_MARGIN;
constexpr ULONG frame_flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER;

const DialogItem controls[] = {
    {WC_BUTTON, "A", WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 0, id_key, 4, 4, 20, 14, {}, {}},
    {WC_BUTTON, "B", WS_VISIBLE | BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS, 0, id_box, 30, 4, 40, 12, {}, {}},
    {WC_ENTRYFIELD, "12", entry_style | ES_RIGHT, 0, id_right, 4, 40, 80, 14, {}, {}},
    {WC_ENTRYFIELD, "12", entry_style, 0, id_left, 4, 60, 80, 14, {}, {}},
};
const DialogItem client_item[] = {
    {"FltkTest", "", WS_VISIBLE, 0, FID_CLIENT, 0, 0, 100, 80, {}, controls},
};
const DialogTemplate dialogs[] = {
    {1, 437, {WC_FRAME, "\xFF\0\0", WS_VISIBLE, frame_flags, 0, 100, 40, 100, 80, {}, client_item}},
};
const ResourceModule module{"fltktest", dialogs, nullptr};

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

std::unique_ptr<XvfbServer> server;

class FltkBackend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XvfbServer>();
    if (server->start()) setenv("DISPLAY", server->display().c_str(), 1);
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    if (server->display().empty()) GTEST_SKIP() << "Xvfb cannot run here";
    set_resource_module(&module);
    pm::use_backend(pm::make_fltk_backend());
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u) << pm::initialize_error();
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinRegisterClass(hab, "FltkTest", client_proc, 0, 0));
    frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 1, nullptr);
    ASSERT_NE(frame, 0u);
    client = WinWindowFromID(frame, FID_CLIENT);
    window = Fl::first_window();
    ASSERT_NE(window, nullptr);
    // FLTK draws a new window only once the server has exposed it; drawing
    // clears its damage.
    for (int i = 0; i < 100 && window->damage(); ++i) Fl::wait(0.1);
    // That first drawing told the client, once: the program's work that
    // waits for the window to be on show starts from it.
    first_drawn = posted();
    Fl::redraw();
    Fl::flush();
    const std::vector<QMSG> after_redraw = posted();
    EXPECT_TRUE(after_redraw.empty());
  }

  void TearDown() override {
    if (hab == 0) return;
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }

  // The FLTK widget that shows a control: the one at the control's place.
  Fl_Widget* widget_of(USHORT id) {
    const std::optional<pm::PixelRect> r = pm::rect(WinWindowFromID(client, id));
    return r ? widget_at(*r) : nullptr;
  }

  // The control at a place in the client (core coordinates).
  Fl_Widget* widget_at(const pm::PixelRect& r) {
    const std::optional<pm::PixelRect> c = pm::rect(client);
    if (!c) return nullptr;
    const int y = c->cy - r.y - r.cy;
    for (Fl_Widget* w : widgets(window)) {
      if (dynamic_cast<pm::fltk::Client*>(w)) continue;
      if (w->x() == r.x && w->y() == y && w->w() == r.cx && w->h() == r.cy) return w;
    }
    return nullptr;
  }

  static std::vector<Fl_Widget*> widgets(Fl_Group* group) {
    std::vector<Fl_Widget*> all;
    for (int i = 0; i < group->children(); ++i) {
      Fl_Widget* w = group->child(i);
      all.push_back(w);
      if (Fl_Group* g = w->as_group()) {
        std::vector<Fl_Widget*> inner = widgets(g);
        all.insert(all.end(), inner.begin(), inner.end());
      }
    }
    return all;
  }

  // A mouse event at window pixels (x, y), as FLTK's X event loop delivers it.
  void mouse(int event, int button, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window->x() + x;
    Fl::e_y_root = window->y() + y;
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = event == FL_PUSH ? FL_BUTTON(button) : 0;
    Fl::e_clicks = 0;
    Fl::e_is_click = 0;
    Fl::handle(event, window);
  }

  void key(int keysym, const char* text) {
    Fl::e_keysym = keysym;
    Fl::e_text = const_cast<char*>(text);
    Fl::e_length = static_cast<int>(std::strlen(text));
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, window);
  }

  std::vector<QMSG> first_drawn;

  std::vector<QMSG> posted() {
    std::vector<QMSG> all;
    QMSG m{};
    while (WinPeekMsg(hab, &m, 0, 0, 0, PM_REMOVE)) all.push_back(m);
    return all;
  }

  std::string text_of(USHORT id) {
    char buffer[64] = {};
    WinQueryWindowText(WinWindowFromID(client, id), sizeof buffer, buffer);
    return buffer;
  }

  HAB hab = 0;
  HMQ hmq = 0;
  HWND frame = 0;
  HWND client = 0;
  Fl_Window* window = nullptr;
};

TEST_F(FltkBackend, FrameStandsWhereTheCoreSaysWithTheProgramsWindowClass) {
  const std::optional<pm::PixelRect> r = pm::rect(frame);
  ASSERT_TRUE(r);
  EXPECT_EQ(window->x(), r->x);
  EXPECT_EQ(window->y(), pm::fltk::desktop_height() - r->y - r->cy);
  EXPECT_EQ(window->w(), r->cx);
  EXPECT_EQ(window->h(), r->cy);
  EXPECT_STREQ(window->xclass(), "fltktest");
  EXPECT_STREQ(window->label(), "");
}

struct ButtonRow {
  const char* name;
  int fltk_button;
  ULONG down, up;  // 0: no message
};

const ButtonRow button_rows[] = {
    {"Left", FL_LEFT_MOUSE, WM_BUTTON1DOWN, WM_BUTTON1UP},
    {"Right", FL_RIGHT_MOUSE, WM_BUTTON2DOWN, WM_BUTTON2UP},
    {"Middle", FL_MIDDLE_MOUSE, 0, 0},
};

TEST_F(FltkBackend, MouseButtonsReachTheCoreInTheControlsOwnCoordinates) {
  const HWND key_hwnd = WinWindowFromID(client, id_key);
  Fl_Widget* w = widget_of(id_key);
  ASSERT_NE(w, nullptr);
  for (const ButtonRow& row : button_rows) {
    SCOPED_TRACE(row.name);
    mouse(FL_PUSH, row.fltk_button, w->x() + 5, w->y() + 7);
    mouse(FL_RELEASE, row.fltk_button, w->x() + w->w() + 3, w->y() + 7);  // let go outside
    const std::vector<QMSG> got = posted();
    if (row.down == 0) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 2u);
    const int y = w->h() - 1 - 7;  // origin lower left, y up
    const ULONG expected[2][3] = {{row.down, 5, static_cast<ULONG>(y)},
                                  {row.up, static_cast<ULONG>(w->w() + 3), static_cast<ULONG>(y)}};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(got[i].hwnd, key_hwnd);
      EXPECT_EQ(got[i].msg, expected[i][0]);
      EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(got[i].mp1)), static_cast<SHORT>(expected[i][1]));
      EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(got[i].mp1)), static_cast<SHORT>(expected[i][2]));
    }
  }
}

TEST_F(FltkBackend, ClickingAKeyLeavesTheKeyboardFocusWhereItWas) {
  WinSetFocus(HWND_DESKTOP, client);
  Fl_Widget* focus = Fl::focus();
  Fl_Widget* w = widget_of(id_key);
  ASSERT_NE(w, nullptr);
  mouse(FL_PUSH, FL_LEFT_MOUSE, w->x() + 2, w->y() + 2);
  mouse(FL_RELEASE, FL_LEFT_MOUSE, w->x() + 2, w->y() + 2);
  EXPECT_EQ(Fl::focus(), focus);
  EXPECT_NE(Fl::focus(), w);
}

// What reaches the screen of the window, seen from a connection of its own
// through XDamage: every rectangle drawn.
class DrawnRectangles {
 public:
  explicit DrawnRectangles(Window window) : display_(XOpenDisplay(nullptr)) {
    int error = 0;
    if (display_ == nullptr || !XDamageQueryExtension(display_, &event_, &error)) return;
    damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
    XSync(display_, False);
  }
  ~DrawnRectangles() {
    if (display_ == nullptr) return;
    if (damage_ != 0) XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
  }
  DrawnRectangles(const DrawnRectangles&) = delete;
  DrawnRectangles& operator=(const DrawnRectangles&) = delete;

  bool ready() const { return damage_ != 0; }

  // What FLTK drew since the last call: its requests are done once its
  // connection is synced, and their damage reached ours before our sync.
  std::vector<XRectangle> take() {
    Fl::flush();
    XSync(fl_display, False);
    XSync(display_, False);
    std::vector<XRectangle> drawn;
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == event_ + XDamageNotify) drawn.push_back(reinterpret_cast<XDamageNotifyEvent&>(e).area);
    }
    return drawn;
  }

 private:
  Display* display_;
  int event_ = 0;
  Damage damage_ = 0;
};

bool inside(const XRectangle& r, const Fl_Widget& w) {
  return r.x >= w.x() && r.y >= w.y() && r.x + r.width <= w.x() + w.w() && r.y + r.height <= w.y() + w.h();
}

// A key pressed and released, and a new text in a field, each redraw their
// own control and nothing else of the window, and bring no exposure events.
TEST_F(FltkBackend, AChangedControlRedrawsOnlyItself) {
  Fl_Widget* key = widget_of(id_key);
  Fl_Widget* field = widget_of(id_right);
  ASSERT_NE(key, nullptr);
  ASSERT_NE(field, nullptr);
  DrawnRectangles drawn(fl_xid(window));
  ASSERT_TRUE(drawn.ready());
  drawn.take();
  struct Change {
    const char* name;
    std::function<void()> make;
    const Fl_Widget* control;
  };
  const Change changes[] = {
      {"key pressed", [&] { mouse(FL_PUSH, FL_LEFT_MOUSE, key->x() + 2, key->y() + 2); }, key},
      {"key released", [&] { mouse(FL_RELEASE, FL_LEFT_MOUSE, key->x() + 2, key->y() + 2); }, key},
      {"field text", [&] { WinSetWindowText(WinWindowFromID(client, id_right), "345"); }, field},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.make();
    for (QMSG m{}; WinPeekMsg(hab, &m, 0, 0, 0, PM_REMOVE);)
      WinDispatchMsg(hab, &m);  // the core acts on the input
    const std::vector<XRectangle> got = drawn.take();
    ASSERT_FALSE(got.empty());
    for (const XRectangle& r : got) {
      EXPECT_TRUE(inside(r, *c.control)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // The copies from the image off screen ask the server for no exposure
    // report, which the loop would only have to read.
    XEvent report;
    EXPECT_FALSE(XCheckTypedEvent(fl_display, NoExpose, &report));
    EXPECT_FALSE(XCheckTypedEvent(fl_display, GraphicsExpose, &report));
  }
}

// The window manager takes the keyboard away and gives it back, as X focus
// events reach FLTK: the core says where it goes, not FLTK's first field.
TEST_F(FltkBackend, TheKeyboardComesBackWhereTheCoreHadIt) {
  WinSetFocus(HWND_DESKTOP, client);
  Fl_Widget* keypad = nullptr;
  for (Fl_Widget* w : widgets(window))
    if (dynamic_cast<pm::fltk::Client*>(w)) keypad = w;
  ASSERT_NE(keypad, nullptr);
  ASSERT_EQ(Fl::focus(), keypad);
  Fl::handle(FL_UNFOCUS, window);
  EXPECT_EQ(Fl::focus(), nullptr);
  Fl::handle(FL_FOCUS, window);
  const std::vector<QMSG> got = posted();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().msg, static_cast<ULONG>(WM_ACTIVATE));
  for (const QMSG& m : got) WinDispatchMsg(hab, &m);
  EXPECT_EQ(Fl::focus(), keypad);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

// Where the text stands, from the darkest pixels drawn in the field.
struct InkSpan {
  int first = -1, last = -1;  // columns relative to the field; -1: no ink
};

InkSpan ink(Fl_Window* window, const Fl_Widget* w) {
  window->make_current();
  std::vector<uchar> pixels(static_cast<std::size_t>(w->w() * w->h() * 3));
  fl_read_image(pixels.data(), w->x(), w->y(), w->w(), w->h());
  InkSpan span;
  for (int col = 3; col < w->w() - 3; ++col) {
    for (int row = 3; row < w->h() - 3; ++row) {
      const uchar* p = &pixels[static_cast<std::size_t>((row * w->w() + col) * 3)];
      if (p[0] + p[1] + p[2] < 3 * 96) {
        if (span.first < 0) span.first = col;
        span.last = col;
      }
    }
  }
  return span;
}

TEST_F(FltkBackend, RightAlignedEntryFieldEndsItsTextAMarginFromTheRightEdge) {
  Fl_Widget* right = widget_of(id_right);
  Fl_Widget* left = widget_of(id_left);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  const InkSpan r = ink(window, right);
  const InkSpan l = ink(window, left);
  ASSERT_GE(r.first, 0);
  ASSERT_GE(l.first, 0);
  EXPECT_GT(r.last, right->w() - 16);  // near the right edge ...
  EXPECT_LT(r.last, right->w() - 4);   // ... but a margin away from it
  EXPECT_GT(r.first, right->w() / 2);
  EXPECT_LT(l.last, left->w() / 2);  // ES_LEFT stays at the left
}

TEST_F(FltkBackend, ClicksInARightAlignedFieldLandOnTheCharactersShown) {
  auto* right = dynamic_cast<pm::fltk::Entry*>(widget_of(id_right));
  auto* left = dynamic_cast<pm::fltk::Entry*>(widget_of(id_left));
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  const InkSpan r = ink(window, right);
  const InkSpan l = ink(window, left);
  struct Row {
    pm::fltk::Entry* entry;
    int column;
    int position;
  };
  // clang-format off
  const Row rows[] = {
      {right, r.first - 4, 0},  // left of the text: before the first digit
      {right, r.last + 2, 2},   // right of it: after the last
      {left, l.last + 2, 2},
      {left, r.first, 2},       // where the right-aligned text starts: past the end
  };
  // clang-format on
  for (const Row& row : rows) {
    mouse(FL_PUSH, FL_LEFT_MOUSE, row.entry->x() + row.column, row.entry->y() + row.entry->h() / 2);
    mouse(FL_RELEASE, FL_LEFT_MOUSE, row.entry->x() + row.column, row.entry->y() + row.entry->h() / 2);
    EXPECT_EQ(row.entry->position(), row.position) << "column " << row.column;
    EXPECT_EQ(Fl::focus(), row.entry);
  }
}

TEST_F(FltkBackend, TypedTextReachesTheCoreUntilTheCoreSetsTheText) {
  Fl_Widget* right = widget_of(id_right);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(text_of(id_right), "12");
  mouse(FL_PUSH, FL_LEFT_MOUSE, right->x() + right->w() - 3, right->y() + right->h() / 2);
  mouse(FL_RELEASE, FL_LEFT_MOUSE, right->x() + right->w() - 3, right->y() + right->h() / 2);
  key('7', "7");
  EXPECT_EQ(text_of(id_right), "127");
  WinSetWindowText(WinWindowFromID(client, id_right), "5");
  EXPECT_EQ(text_of(id_right), "5");
  EXPECT_STREQ(dynamic_cast<pm::fltk::Entry*>(right)->value(), "5");
}

TEST_F(FltkBackend, EnterInAnEntryFieldReachesTheCoreAsACharacter) {
  Fl_Widget* left = widget_of(id_left);
  ASSERT_NE(left, nullptr);
  mouse(FL_PUSH, FL_LEFT_MOUSE, left->x() + 3, left->y() + 3);
  mouse(FL_RELEASE, FL_LEFT_MOUSE, left->x() + 3, left->y() + 3);
  key(FL_Enter, "\r");
  // The click is the core's too: its focus follows it into the field.
  const std::vector<QMSG> got = posted();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].hwnd, WinWindowFromID(client, id_left));
  EXPECT_EQ(got[0].msg, static_cast<ULONG>(WM_BUTTON1DOWN));
  EXPECT_EQ(got[1].hwnd, WinWindowFromID(client, id_left));
  EXPECT_EQ(got[1].msg, static_cast<ULONG>(WM_CHAR));
  EXPECT_EQ(SHORT2FROMMP(got[1].mp2), VK_NEWLINE);
  EXPECT_EQ(text_of(id_left), "12");  // Enter typed nothing
}

// A window made after the frame is shown appears in it; the view shows the
// lines the core keeps, the oldest going first, however many came within one
// frame.
TEST_F(FltkBackend, TextViewMadeLaterShowsTheCoresLines) {
  const HWND view = WinCreateWindow(client, WC_TEXTVIEW, "", WS_VISIBLE, 4, 4, 120, 60, client, HWND_TOP, 20,
                                    nullptr, nullptr);
  ASSERT_NE(view, 0u);
  WinSendMsg(view, TVM_SETLIMIT, MPFROMLONG(2), nullptr);
  for (const char* line : {"one", "two", "three"}) WinSendMsg(view, TVM_APPENDLINE, MPFROMP(line), nullptr);
  auto* shown = dynamic_cast<Fl_Text_Display*>(widget_of(20));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->visible_r());
  // The view takes the lines at its next frame.
  const auto buffer_text = [shown] {
    char* text = shown->buffer()->text();
    std::string copy(text);
    std::free(text);
    return copy;
  };
  for (int i = 0; i < 100 && buffer_text() != "two\nthree"; ++i) Fl::wait(0.05);
  EXPECT_EQ(buffer_text(), "two\nthree");
  const pm::PixelRect place = *pm::rect(view);
  WinDestroyWindow(view);
  EXPECT_EQ(widget_at(place), nullptr);
}

TEST_F(FltkBackend, CloseRequestGoesToTheCoreAndEscapeIsNone) {
  key(FL_Escape, "\033");
  EXPECT_TRUE(posted().empty());
  Fl::handle(FL_CLOSE, window);
  const std::vector<QMSG> got = posted();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, frame);
  EXPECT_EQ(got[0].msg, static_cast<ULONG>(WM_CLOSE));
  EXPECT_TRUE(window->shown());  // closing is the program's decision
}

TEST_F(FltkBackend, TheFirstDrawingSendsOnePaintToTheClient) {
  ASSERT_EQ(first_drawn.size(), 1u);
  EXPECT_EQ(first_drawn[0].hwnd, client);
  EXPECT_EQ(first_drawn[0].msg, static_cast<ULONG>(WM_PAINT));
}

TEST_F(FltkBackend, PostFromAnotherThreadEndsTheWait) {
  std::thread poster([this] { WinPostMsg(client, WM_USER + 7, nullptr, nullptr); });
  QMSG m{};
  ASSERT_TRUE(WinGetMsg(hab, &m, 0, 0, 0));
  poster.join();
  EXPECT_EQ(m.msg, static_cast<ULONG>(WM_USER + 7));
}

TEST_F(FltkBackend, DestroyingTheFrameRemovesItsWindow) {
  ASSERT_TRUE(WinDestroyWindow(frame));
  Fl::wait(0);
  EXPECT_EQ(Fl::first_window(), nullptr);
}

}  // namespace
}  // namespace fltktest
