// WC_BUTTON: what a click does for each style, where the pointer was let go,
// and what a subclass procedure in front of a button sees.
#include "tests/pm/support.h"

namespace pmtest {
namespace {

// Creates real button windows, feeds them pointer input and compares the messages that the button
// and its owner see, in order. pm::input_button and pm::click only queue their input; it is
// handled in pm::run_until_idle, so state and messages are checked after that call. Tests that
// compare a whole sequence call clear_recorded first, so that the messages from building the
// windows do not count. Table rows cover click reports and focus, and single tests cover message
// parameters, check state, subclassing and disabled buttons.
struct ClickRow {
  std::string_view name;
  ULONG style;
  // Chooses the down and up messages together. In no row does button 2 make the control report
  // anything.
  int button;   // 1 or 2
  bool inside;  // released over the control
  // Only what follows the button's own down and up messages, which the test puts in front. Empty
  // means that the owner is not told.
  std::vector<Message> client_sees;
  // True only for an automatic check box clicked inside with button 1. A plain BS_CHECKBOX reports
  // the click but leaves its check mark to the program.
  bool checked_after;
};

const ClickRow click_rows[] = {
    {"PushInside", BS_PUSHBUTTON, 1, true, {{"client", WM_COMMAND, posted}}, false},
    {"PushOutside", BS_PUSHBUTTON, 1, false, {}, false},
    {"PushButton2", BS_PUSHBUTTON, 2, true, {}, false},
    {"AutoCheckInside", BS_AUTOCHECKBOX, 1, true, {{"client", WM_CONTROL, sent}}, true},
    {"AutoCheckOutside", BS_AUTOCHECKBOX, 1, false, {}, false},
    {"AutoCheckButton2", BS_AUTOCHECKBOX, 2, true, {}, false},
    {"CheckBoxInside", BS_CHECKBOX, 1, true, {{"client", WM_CONTROL, sent}}, false},
};

class Click : public Core, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(Click, ReportsToTheOwnerAsTheStyleSays) {
  const ClickRow& row = GetParam();
  HWND frame = make_frame();
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  // Without BS_NOPOINTERFOCUS the press would also move the focus, and WM_SETFOCUS would disturb
  // the expected sequence.
  HWND button = make_button(client, 274, row.style | BS_NOPOINTERFOCUS, "Key", 10, 10, 40, 20);
  clear_recorded();
  const ULONG down = row.button == 1 ? WM_BUTTON1DOWN : WM_BUTTON2DOWN;
  const ULONG up = row.button == 1 ? WM_BUTTON1UP : WM_BUTTON2UP;
  pm::input_button(button, down, 20, 10);
  // The button is 40 by 20, so its points run from 0 to 39 and from 0 to 19. (39, 19) is the last
  // point inside, and (40, 10) is the first one past the right edge.
  pm::input_button(button, up, row.inside ? 39 : 40, row.inside ? 19 : 10);
  ASSERT_TRUE(pm::run_until_idle(hab));
  std::vector<Message> expected{{"button", down, posted}, {"button", up, posted}};
  // The owner's message comes last in either case: WM_COMMAND is posted, and WM_CONTROL is sent
  // while the button handles the release.
  expected.insert(expected.end(), row.client_sees.begin(), row.client_sees.end());
  EXPECT_TRUE(sequence_is(expected));
  EXPECT_EQ(pm::checked(button), row.checked_after);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(button, BM_QUERYCHECK, nullptr, nullptr)), row.checked_after ? 1u : 0u);
  // The release ends the pressed state even when it happens outside the control.
  EXPECT_FALSE(pm::pressed(button));
}

INSTANTIATE_TEST_SUITE_P(Button, Click, ::testing::ValuesIn(click_rows),
                         [](const auto& info) { return std::string(info.param.name); });

using Button = Core;

TEST_F(Button, CommandCarriesTheIdAndThePushButtonSource) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND button = make_button(client, 268, BS_PUSHBUTTON, "Enter");
  ASSERT_TRUE(pm::click(button, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  const Params p = last_params("client", WM_COMMAND);
  EXPECT_EQ(SHORT1FROMMP(p.mp1), 268);
  EXPECT_EQ(SHORT1FROMMP(p.mp2), CMDSRC_PUSHBUTTON);
  // The second half of mp2 says that the pointer caused the command, not the keyboard.
  EXPECT_EQ(SHORT2FROMMP(p.mp2), TRUE);
}

TEST_F(Button, AutoCheckBoxTogglesAndTellsTheOwner) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND box = make_button(client, 274, BS_AUTOCHECKBOX, "Scientific");
  // Starting unchecked, three clicks give on, off, on, so each click works from the current state.
  for (bool expected : {true, false, true}) {
    ASSERT_TRUE(pm::click(box, 1));
    ASSERT_TRUE(pm::run_until_idle(hab));
    EXPECT_EQ(pm::checked(box), expected);
    const Params p = last_params("client", WM_CONTROL);
    // WM_CONTROL packs the control's id into the low half of mp1 and the notification code into
    // the high half; mp2 is the control's window handle.
    EXPECT_EQ(SHORT1FROMMP(p.mp1), 274);
    EXPECT_EQ(SHORT2FROMMP(p.mp1), BN_CLICKED);
    EXPECT_EQ(reinterpret_cast<HWND>(p.mp2), box);
  }
}

TEST_F(Button, CheckStateCanBeSetAndRead) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND box = make_button(client, 274, BS_AUTOCHECKBOX, "Trace Off");
  // BM_SETCHECK answers with the state before the change: 0 here, and 1 when the mark is removed
  // again below.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 0u);
  EXPECT_TRUE(pm::checked(box));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)), 1u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(0), nullptr)), 1u);
  EXPECT_FALSE(pm::checked(box));
}

TEST_F(Button, PressedWhileButtonOneIsDown) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND button = make_button(client, 257, BS_PUSHBUTTON, "0");
  pm::input_button(button, WM_BUTTON1DOWN, 5, 5);
  // Press and release are handled in separate runs, since after a single run for both the pressed
  // state would already be gone.
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_TRUE(pm::pressed(button));
  pm::input_button(button, WM_BUTTON1UP, 5, 5);
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_FALSE(pm::pressed(button));
}

TEST_F(Button, AReleaseWithoutAPressDoesNothing) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND button = make_button(client, 257, BS_PUSHBUTTON, "0");
  clear_recorded();
  pm::input_button(button, WM_BUTTON1UP, 5, 5);
  ASSERT_TRUE(pm::run_until_idle(hab));
  // No WM_COMMAND follows, because a release counts as a click only after a press on the same
  // button.
  EXPECT_TRUE(sequence_is({{"button", WM_BUTTON1UP, posted}}));
}

struct FocusRow {
  std::string_view name;
  ULONG style;
  // Decides which window must hold the focus after the click: the button, or the client that had
  // it before.
  bool takes_focus;
};

class PointerFocus : public Core, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(PointerFocus, MovesOnlyWithoutNoPointerFocus) {
  const FocusRow& row = GetParam();
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND button = make_button(client, 257, row.style, "0");
  // Gives the focus a known holder, so that a focus that did not move can be told from one that
  // was never set.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, client));
  ASSERT_TRUE(pm::click(button, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), row.takes_focus ? button : client);
}

INSTANTIATE_TEST_SUITE_P(
    Button, PointerFocus,
    ::testing::Values(FocusRow{"Push", BS_PUSHBUTTON, true},
                      FocusRow{"PushNoPointerFocus", BS_PUSHBUTTON | BS_NOPOINTERFOCUS, false},
                      FocusRow{"AutoCheck", BS_AUTOCHECKBOX, true},
                      FocusRow{"AutoCheckNoPointerFocus", BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Button, FocusChangeIsToldToBothWindows) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND button = make_button(client, 257, BS_PUSHBUTTON, "0");
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, client));
  clear_recorded();
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
  // The window losing the focus is told first, then the one gaining it. Both messages are sent
  // inside WinSetFocus, so the queue need not run.
  EXPECT_TRUE(sequence_is({{"client", WM_SETFOCUS, sent}, {"button", WM_SETFOCUS, sent}}));
  // TRUE in mp2 marks the window that gains the focus.
  EXPECT_EQ(SHORT1FROMMP(last_params("button", WM_SETFOCUS).mp2), TRUE);
}

// A subclass procedure in front of the key, as a calculator installs for its
// right click: it sees button 2 first and keeps it from the button.
PFNWP key_procedure = nullptr;

// Notes each message, then hands it to the procedure it replaced. key_procedure must hold that
// procedure before a message is passed on.
MRESULT right_click_subclass(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  note("subclass", msg);
  // Returning here keeps the press from the button. The matching release still goes through, which
  // is why the test expects WM_BUTTON2UP at the button.
  if (msg == WM_BUTTON2DOWN) return nullptr;
  return key_procedure(hwnd, msg, mp1, mp2);
}

TEST_F(Button, ASubclassSeesButtonTwoFirstAndMaySwallowIt) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND button = make_button(client, 277, BS_PUSHBUTTON | BS_NOPOINTERFOCUS, "+");
  // WinSubclassWindow returns the former procedure, which the subclass needs for passing messages
  // on.
  key_procedure = WinSubclassWindow(button, right_click_subclass);
  ASSERT_NE(key_procedure, nullptr);
  clear_recorded();
  ASSERT_TRUE(pm::click(button, 2));
  ASSERT_TRUE(pm::click(button, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  // For each message the subclass entry comes before the button's. WM_COMMAND is last because it
  // is posted behind the input of both clicks.
  EXPECT_TRUE(sequence_is({{"subclass", WM_BUTTON2DOWN, posted},
                           {"subclass", WM_BUTTON2UP, posted},
                           {"button", WM_BUTTON2UP, posted},
                           {"subclass", WM_BUTTON1DOWN, posted},
                           {"button", WM_BUTTON1DOWN, posted},
                           {"subclass", WM_BUTTON1UP, posted},
                           {"button", WM_BUTTON1UP, posted},
                           {"client", WM_COMMAND, posted}}));
  EXPECT_EQ(SHORT1FROMMP(last_params("client", WM_COMMAND).mp1), 277);
}

TEST_F(Button, ADisabledButtonIgnoresClicks) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND button = make_button(client, 257, BS_PUSHBUTTON | WS_DISABLED, "0");
  clear_recorded();
  ASSERT_TRUE(pm::click(button, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  // A disabled button still receives the two messages, but it neither acts on them nor tells its
  // owner.
  EXPECT_TRUE(sequence_is({{"button", WM_BUTTON1DOWN, posted}, {"button", WM_BUTTON1UP, posted}}));
}

}  // namespace
}  // namespace pmtest
