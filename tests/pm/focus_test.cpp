// The keyboard focus across frames: a frame keeps the window that had the
// focus when the focus left it and gives it back when the window manager
// activates the frame again (WM_ACTIVATE); a key that takes no focus from a
// click gives the keyboard back to the keypad; a typed key goes to the
// window that has the focus when its turn comes; the busy pointer.
#include <algorithm>
#include <chrono>

#include "platform/pm/keypad.h"
#include "tests/pm/support.h"

namespace pmtest {
namespace {

class Focus : public Core {
 protected:
  void SetUp() override {
    Core::SetUp();
    frame = make_frame();
    client = WinWindowFromID(frame, FID_CLIENT);
    display = WinCreateWindow(client, WC_ENTRYFIELD, "0", WS_VISIBLE, 10, 100, 100, 20, client, HWND_TOP, 267,
                              nullptr, nullptr);
    record(display, "display");
    key = make_button(client, 257, BS_PUSHBUTTON | BS_NOPOINTERFOCUS, "0");
    // Another frame of the program (a console) and its client.
    other =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 400, 100, 100, 100, 0, HWND_TOP, 0, nullptr, nullptr);
    other_client = WinCreateWindow(other, test_client_class, "", WS_VISIBLE, 0, 0, 100, 100, other, HWND_TOP,
                                   FID_CLIENT, nullptr, nullptr);
    record(other, "other");
    record(other_client, "other client");
  }

  // What the window manager does on Alt+Tab away from `from` to `to`.
  void switch_to(HWND from, HWND to) {
    if (from != 0) pm::input_activate(from, false);
    pm::input_activate(to, true);
    ASSERT_TRUE(pm::run_until_idle(hab));
  }

  void focus(HWND hwnd) {
    WinSetFocus(HWND_DESKTOP, hwnd);
    clear_recorded();
  }

 public:
  HWND frame = 0, client = 0, display = 0, key = 0, other = 0, other_client = 0;
};

// A window of the keypad, and the role the focus log gives it.
struct WindowRow {
  std::string_view name;
  HWND Focus::*window;
  std::string role;
};

// A window of the program taking the focus, and the window manager
// activating the frame again: the window that had the focus has it again.
const WindowRow back_rows[] = {
    {"Keypad", &Focus::client, "client"},
    {"DisplayField", &Focus::display, "display"},
};

class FocusComesBack : public Focus, public ::testing::WithParamInterface<WindowRow> {};

TEST_P(FocusComesBack, ToTheWindowThatHadItWhenTheFrameIsActivatedAgain) {
  const WindowRow& row = GetParam();
  focus(this->*row.window);
  switch_to(frame, other);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other_client);
  clear_recorded();
  switch_to(other, frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), this->*row.window);
  EXPECT_TRUE(sequence_is({{"other", WM_ACTIVATE, posted},
                           {"frame", WM_ACTIVATE, posted},
                           {"other client", WM_SETFOCUS, sent},
                           {row.role, WM_SETFOCUS, sent}}));
  EXPECT_EQ(LONGFROMMP(last_params(row.role, WM_SETFOCUS).mp2), static_cast<ULONG>(TRUE));
}

INSTANTIATE_TEST_SUITE_P(Focus, FocusComesBack, ::testing::ValuesIn(back_rows),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program had the keyboard meanwhile: the focus never left the
// program's windows, and activation changes nothing.
TEST_F(Focus, ActivationAfterAnotherProgramKeepsTheFocusWhereItIs) {
  focus(display);
  switch_to(0, frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), display);
  EXPECT_TRUE(sequence_is({{"frame", WM_ACTIVATE, posted}}));
}

TEST_F(Focus, AFrameThatKeptNoWindowGivesTheFocusToItsClient) {
  focus(client);
  switch_to(frame, other);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other_client);
}

TEST_F(Focus, AKeptWindowThatIsGoneLeavesTheFocusToTheClient) {
  focus(display);
  focus(other_client);
  WinDestroyWindow(display);
  switch_to(other, frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(Focus, AClickOnAKeyGivesTheKeyboardFromTheDisplayFieldToTheKeypad) {
  focus(display);
  ASSERT_TRUE(pm::click(key, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  EXPECT_TRUE(sequence_is({{"button", WM_BUTTON1DOWN, posted},
                           {"display", WM_SETFOCUS, sent},
                           {"client", WM_SETFOCUS, sent},
                           {"button", WM_BUTTON1UP, posted},
                           {"client", WM_COMMAND, posted}}));
}

// The click reaches a frame whose keyboard is elsewhere: the frame gives the
// keypad the keyboard once it is activated.
TEST_F(Focus, AClickOnAKeyOfAFrameWithoutTheFocusChoosesTheKeypadForItsActivation) {
  focus(display);
  focus(other_client);
  ASSERT_TRUE(pm::click(key, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other_client);
  switch_to(other, frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

TEST_F(Focus, AClickOnTheKeypadsBackgroundGivesItTheKeyboard) {
  focus(display);
  ASSERT_TRUE(pm::click(client, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
}

// Keys typed right after a click go where the click put the focus, though
// both were queued before either was handled.
const WindowRow typed_rows[] = {
    {"IntoTheDisplayField", &Focus::display, "display"},
    {"OnAKey", &Focus::key, "client"},
};

class TypedAfterAClick : public Focus, public ::testing::WithParamInterface<WindowRow> {};

TEST_P(TypedAfterAClick, GoesWhereTheClickPutTheFocus) {
  const WindowRow& row = GetParam();
  focus(row.role == "display" ? client : display);
  ASSERT_TRUE(pm::click(this->*row.window, 1));
  ASSERT_TRUE(pm::type_key(frame, KC_CHAR, '5'));
  ASSERT_TRUE(pm::run_until_idle(hab));
  const auto typed =
      std::find_if(recorded().begin(), recorded().end(), [](const Message& m) { return m.msg == WM_CHAR; });
  ASSERT_NE(typed, recorded().end());
  EXPECT_EQ(typed->role, row.role);
}

INSTANTIATE_TEST_SUITE_P(Focus, TypedAfterAClick, ::testing::ValuesIn(typed_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Focus, AKeyTypedWithTheFocusInAnotherFrameGoesToTheFrame) {
  focus(other_client);
  ASSERT_TRUE(pm::type_key(frame, KC_CHAR, '5'));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_TRUE(sequence_is({{"frame", WM_CHAR, posted}}));
}

using BusyPointer = Focus;

TEST_F(BusyPointer, ShowsAtOnceOrAfterItsDelayAndGoesWhenCleared) {
  using std::chrono::milliseconds;
  pm::ManualClock clock;
  ASSERT_TRUE(pm::set_busy_pointer(frame, true));
  EXPECT_TRUE(pm::busy_pointer(frame));
  ASSERT_TRUE(pm::set_busy_pointer(frame, false));
  EXPECT_FALSE(pm::busy_pointer(frame));

  ASSERT_TRUE(pm::set_busy_pointer(frame, true, milliseconds(200)));
  clock.advance(milliseconds(199));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_FALSE(pm::busy_pointer(frame));
  // Still busy: the delay keeps the time it started at.
  ASSERT_TRUE(pm::set_busy_pointer(frame, true, milliseconds(200)));
  clock.advance(milliseconds(1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_TRUE(pm::busy_pointer(frame));
  ASSERT_TRUE(pm::set_busy_pointer(frame, false));
  EXPECT_FALSE(pm::busy_pointer(frame));
  EXPECT_FALSE(pm::set_busy_pointer(client, true)) << "only a frame has a pointer of its own";
}

TEST_F(BusyPointer, ClearedBeforeItsDelayNeverShows) {
  using std::chrono::milliseconds;
  pm::ManualClock clock;
  ASSERT_TRUE(pm::set_busy_pointer(frame, true, milliseconds(200)));
  clock.advance(milliseconds(100));
  ASSERT_TRUE(pm::set_busy_pointer(frame, false));
  clock.advance(milliseconds(500));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_FALSE(pm::busy_pointer(frame));
}

}  // namespace
}  // namespace pmtest
