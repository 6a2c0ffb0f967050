// WinLoadDlg and WinLoadPointer from a small template of our own: the tree,
// ids, texts, pixel rectangles and colours, WM_INITDLG to the client, and
// what the backend is told, in order.
#include <algorithm>
#include <array>
#include <memory>

#include "tests/pm/support.h"

namespace pmtest {
namespace {

// Loads dialogs from constant templates and checks the windows, pixel rectangles, backend calls
// and messages that result. Items nest from frame to client to controls, so the inner arrays are
// defined before the outer ones that refer to them, and the finished module is installed by the
// Dialog fixture. The Spy backend and the client procedure write to one shared events list, which
// puts creation, WM_INITDLG and showing into a single order. The entry field tests at the end use
// the plain Core fixture and create their windows directly.
constexpr PresParam key_colours[] = {{PP_BACKGROUNDCOLORINDEX, CLR_DARKGRAY},
                                     {PP_FOREGROUNDCOLORINDEX, CLR_WHITE}};
// Sets one colour only, so a test can check that a colour left out of the template stays unset.
constexpr PresParam display_colours[] = {{PP_DISABLEDBACKGROUNDCOLORINDEX, CLR_PALEGRAY}};

// clang-format off
constexpr DialogItem keys[] = {
    {WC_ENTRYFIELD, "0", WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOSCROLL | ES_MARGIN, 0, 267,
     20, 104, 70, 14, display_colours, {}},
    {WC_BUTTON, "+", WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 0, 277, 80, 20, 20, 14,
     key_colours, {}},
    {WC_BUTTON, "Scientific", WS_VISIBLE | BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS, 0, 274, 8, 104, 70,
     12, {}, {}},
    {WC_BUTTON, "Odd", WS_VISIBLE | BS_PUSHBUTTON, 0, 300, -3, -2, -20, 5, {}, {}},
};
// clang-format on
constexpr DialogItem client_item[] = {
    {"DialogClient", "Tovalin", WS_VISIBLE, 0, FID_CLIENT, 0, 0, 116, 122, {}, keys},
};
constexpr ULONG frame_flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST;
// The length is given because the text contains null characters; built from the literal alone, the
// view would end at the first of them.
constexpr std::string_view no_title{"\xFF\0\0", 3};

// No test registers this class. The item sits two levels down, so the frame and client around it
// come first and have to be removed again when loading fails.
constexpr DialogItem missing_class_item[] = {
    {"NoSuchClass", "", WS_VISIBLE, 0, 5, 0, 0, 10, 10, {}, {}},
};
constexpr DialogItem broken_client[] = {
    {"DialogClient", "", WS_VISIBLE, 0, FID_CLIENT, 0, 0, 10, 10, {}, missing_class_item},
};

constexpr DialogItem sequence_keys[] = {
    {WC_BUTTON, "1", WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 0, 258, 8, 20, 20, 14, {}, {}},
};
constexpr DialogItem sequence_client[] = {
    {"SequenceClient", "", WS_VISIBLE, 0, FID_CLIENT, 0, 0, 10, 10, {}, sequence_keys},
};

constexpr std::uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
// Two by two, which the backend reports as "icon 2x2".
constexpr IconImage icon{2, 2, pixels};

// The first number is the id that WinLoadDlg looks up: 256 is the full dialog, 300 fails on its
// unknown class, 301 is a lone entry field without WS_VISIBLE, and 302 uses the client class that
// notes its messages.
constexpr DialogTemplate dialogs[] = {
    {256, 437, {WC_FRAME, no_title, WS_VISIBLE, frame_flags, 0, 100, 40, 108, 122, {}, client_item}},
    {300, 437, {WC_FRAME, "", WS_VISIBLE, frame_flags, 0, 0, 0, 10, 10, {}, broken_client}},
    {301, 437, {WC_ENTRYFIELD, "", WS_TABSTOP, 0, 278, 0, 0, 0, 0, {}, {}}},
    {302, 437, {WC_FRAME, no_title, WS_VISIBLE, frame_flags, 0, 100, 40, 50, 50, {}, sequence_client}},
};
constexpr ResourceModule module{"pmtest", dialogs, &icon};

// A backend that notes what it is told, with the font of 8 x 16 pixels.
struct Spy : pm::Backend {
  // The list is shared with the tests and the client procedure. Inside the initializer, log means
  // the parameter, so the argument is moved into the member of the same name.
  explicit Spy(std::shared_ptr<std::vector<std::string>> log) : log(std::move(log)) {}
  bool open(std::string_view, std::string&) override { return true; }
  // A fixed font size keeps the expected rectangles independent of the fonts installed.
  pm::FontMetrics font_metrics() override { return {8, 16}; }
  void create(const pm::WidgetInfo& info) override {
    // Keeps a copy, so tests can look at kinds, flags and colours once loading is over.
    created.push_back(info);
    log->push_back("create " + info.text);
  }
  void destroy(HWND) override { log->push_back("destroy"); }
  void show(HWND) override { log->push_back("show"); }
  void set_icon(HWND, const IconImage& image) override {
    log->push_back("icon " + std::to_string(image.width) + "x" + std::to_string(image.height));
  }
  void wait() override {}
  void wake() override {}
  std::shared_ptr<std::vector<std::string>> log;
  std::vector<pm::WidgetInfo> created;
};

// These are globals because a window procedure is a plain function and has no access to the
// fixture.
std::shared_ptr<std::vector<std::string>> events;
PVOID initdlg_params = nullptr;
// -1 means that WM_INITDLG has not come, which 0 could not tell from a client without children.
int initdlg_children = -1;

// Records when WM_INITDLG arrives, its parameter and how many controls exist by then; all else
// gets the default handling.
MRESULT dialog_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      events->push_back("WM_INITDLG");
      initdlg_params = mp2;
      initdlg_children = static_cast<int>(pm::children(hwnd).size());
      return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// A calculator window in small: it notes every message from its creation on.
MRESULT sequence_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Noted before the message is handled, so an entry stands ahead of whatever its handling causes.
  note("client", msg);
  switch (msg) {
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

class Dialog : public Core {
 protected:
  // Starts a new events list with each backend, so no entries carry over from an earlier test.
  std::unique_ptr<pm::Backend> make_backend() override {
    events = std::make_shared<std::vector<std::string>>();
    auto spy = std::make_unique<Spy>(events);
    // The caller takes ownership, so this plain pointer is good only while the backend lives.
    // this-> is needed because the local variable hides the member.
    this->spy = spy.get();
    return spy;
  }
  void SetUp() override {
    // The base set-up goes first, since registering the classes below needs hab.
    Core::SetUp();
    set_resource_module(&module);
    // A template names its client class by text, so both classes must be registered before a
    // dialog is loaded.
    ASSERT_TRUE(WinRegisterClass(hab, "DialogClient", dialog_client, 0, 0));
    ASSERT_TRUE(WinRegisterClass(hab, "SequenceClient", sequence_client_proc, 0, 0));
    initdlg_params = nullptr;
    initdlg_children = -1;
  }
  void TearDown() override {
    Core::TearDown();
    // The module setting is global; clearing it keeps these templates out of tests with other
    // fixtures.
    set_resource_module(nullptr);
  }
  Spy* spy = nullptr;
};

TEST_F(Dialog, BuildsTheTreeThenInitialisesThenShows) {
  int params = 0;
  HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 256, &params);
  ASSERT_NE(frame, 0u);
  // Parents are created before their children and controls in template order. The first entry has
  // no text after "create " because the frame's title loads as empty.
  EXPECT_EQ(*events, (std::vector<std::string>{"create ", "create Tovalin", "create 0", "create +",
                                               "create Scientific", "create Odd", "WM_INITDLG", "show"}));
  // Only the address matters: the last argument of WinLoadDlg must arrive unchanged as mp2.
  EXPECT_EQ(initdlg_params, &params);
  EXPECT_EQ(initdlg_children, 4) << "WM_INITDLG comes once every control exists";

  HWND client = WinWindowFromID(frame, FID_CLIENT);
  ASSERT_NE(client, 0u);
  EXPECT_EQ(pm::children(frame), std::vector<HWND>{client});
  std::vector<USHORT> ids;
  for (HWND h : pm::children(client)) ids.push_back(WinQueryWindowUShort(h, QWS_ID));
  EXPECT_EQ(ids, (std::vector<USHORT>{267, 277, 274, 300}));
  EXPECT_EQ(pm::class_name(frame), WC_FRAME);
  EXPECT_EQ(pm::class_name(client), "DialogClient");
  EXPECT_EQ(pm::text(frame), "") << "a 0xFF-led title holds no characters";
  EXPECT_EQ(pm::text(WinWindowFromID(client, 274)), "Scientific");
  EXPECT_EQ(pm::find_by_text(frame, "+"), WinWindowFromID(client, 277));
  EXPECT_EQ(pm::find_by_text(frame, "0"), 0u) << "what an entry field holds is no label";
  EXPECT_EQ(pm::style(WinWindowFromID(client, 277)), WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS);
}

// Dialog units: across a quarter of 8 pixels, up an eighth of 16.
struct RectRow {
  USHORT id;  // 0: the frame, FID_CLIENT: the client, else a control
  // Both scales come to two pixels per unit, so the frame's 100, 40, 108, 122 becomes 200, 80,
  // 216, 244. The client's own width of 116 would be 232, but it gets the frame's 216.
  pm::PixelRect rect;
};

TEST_F(Dialog, PlacesEveryWindowInPixels) {
  HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 256, nullptr);
  ASSERT_NE(frame, 0u);
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  // clang-format off
  const RectRow rows[] = {
      {0, {200, 80, 216, 244}},
      {FID_CLIENT, {0, 0, 216, 244}},  // the frame's interior, not the item's own size
      {267, {40, 208, 140, 28}},
      {277, {160, 40, 40, 28}},
      {274, {16, 208, 140, 24}},
      {300, {-6, -4, 0, 10}},  // a negative size is taken as empty
  };
  // clang-format on
  for (const RectRow& row : rows) {
    HWND h = row.id == 0 ? frame : row.id == FID_CLIENT ? client : WinWindowFromID(client, row.id);
    std::optional<pm::PixelRect> r = pm::rect(h);
    // Stops before the optional is read if the window has no rectangle.
    ASSERT_TRUE(r) << "id " << row.id;
    // Compared as arrays, so a failure prints all four numbers of both sides.
    EXPECT_EQ((std::array{r->x, r->y, r->cx, r->cy}),
              (std::array{row.rect.x, row.rect.y, row.rect.cx, row.rect.cy}))
        << "id " << row.id;
  }
}

TEST_F(Dialog, TellsTheBackendKindsFlagsAndColours) {
  ASSERT_NE(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 256, nullptr), 0u);
  // One frame, one client and four controls. The indexes below rely on this count and on the order
  // of creation.
  ASSERT_EQ(spy->created.size(), 6u);
  const pm::WidgetInfo& frame = spy->created[0];
  EXPECT_EQ(frame.kind, pm::WidgetKind::frame);
  EXPECT_EQ(frame.parent, NULLHANDLE);
  EXPECT_EQ(frame.frame_flags, frame_flags);
  EXPECT_EQ(spy->created[1].kind, pm::WidgetKind::client);
  EXPECT_EQ(spy->created[1].parent, frame.hwnd);
  const pm::WidgetInfo& display = spy->created[2];
  EXPECT_EQ(display.kind, pm::WidgetKind::entry_field);
  EXPECT_TRUE(display.style & ES_RIGHT);
  ASSERT_TRUE(display.disabled_background);
  EXPECT_EQ(display.disabled_background->r, 204);
  // The template gives no foreground colour, and the backend gets an empty value instead of a
  // made-up default.
  EXPECT_FALSE(display.foreground);
  const pm::WidgetInfo& key = spy->created[3];
  EXPECT_EQ(key.kind, pm::WidgetKind::push_button);
  ASSERT_TRUE(key.background && key.foreground);
  EXPECT_EQ((std::array{key.background->r, key.background->g, key.background->b}),
            (std::array<std::uint8_t, 3>{128, 128, 128}));
  EXPECT_EQ((std::array{key.foreground->r, key.foreground->g, key.foreground->b}),
            (std::array<std::uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(spy->created[4].kind, pm::WidgetKind::check_box);
  EXPECT_EQ(pm::presparams(WinWindowFromID(spy->created[1].hwnd, 277)).size(), 2u);
}

TEST_F(Dialog, ControlsReportToTheClient) {
  HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 256, nullptr);
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  // Recording starts after loading, so the messages of creation are not part of the sequence
  // below.
  record(client, "client");
  ASSERT_TRUE(pm::click(WinWindowFromID(client, 277), 1));
  ASSERT_TRUE(pm::click(WinWindowFromID(client, 274), 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  // Both clicks were queued first; the key's WM_COMMAND is posted behind
  // them, while the check box sends WM_CONTROL as it is let go.
  EXPECT_TRUE(sequence_is({{"client", WM_CONTROL, sent}, {"client", WM_COMMAND, posted}}));
}

// The life of a keypad as the main routine leads it, seen by its client.
TEST_F(Dialog, TheClientsLifeInMessages) {
  HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 302, nullptr);
  ASSERT_NE(frame, 0u);
  // The frame is recorded only from here on, so its own creation is missing from the list, while
  // the client's procedure has noted messages from WM_CREATE on.
  record(frame, "frame");
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  WinSendMsg(frame, WM_SETICON, reinterpret_cast<MPARAM>(WinLoadPointer(HWND_DESKTOP, 0, 256)), nullptr);
  WinSetFocus(HWND_DESKTOP, client);
  // The key has BS_NOPOINTERFOCUS, so the click leaves the focus with the client and only one
  // WM_SETFOCUS is expected.
  ASSERT_TRUE(pm::click(WinWindowFromID(client, 258), 1));
  EXPECT_TRUE(pm::run_until_idle(hab));
  // The close goes to the frame first, which sends it on to the client; both entries are in the
  // expected list.
  pm::input_close(frame);
  EXPECT_FALSE(pm::run_until_idle(hab)) << "the default WM_CLOSE posts WM_QUIT";
  QMSG m{};
  // WinGetMsg returns FALSE for WM_QUIT, which is what ends an ordinary message loop.
  EXPECT_FALSE(WinGetMsg(hab, &m, 0, 0, 0));
  // Destroying the frame takes the client with it, and the frame is told first.
  WinDestroyWindow(frame);
  EXPECT_TRUE(sequence_is({
      {"client", WM_CREATE, sent},
      {"client", WM_INITDLG, sent},
      {"frame", WM_SETICON, sent},
      {"client", WM_SETFOCUS, sent},
      {"client", WM_COMMAND, posted},
      {"frame", WM_CLOSE, posted},
      {"client", WM_CLOSE, sent},
      {"frame", WM_DESTROY, sent},
      {"client", WM_DESTROY, sent},
  }));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u) << "the focus went with its window";
}

TEST_F(Dialog, FailsWholeAndLeavesNothing) {
  struct Row {
    std::string_view name;
    // The test module answers to handle 0, so 7 must fail even though template 256 exists.
    HMODULE module;
    ULONG id;
  };
  for (const Row& row :
       {Row{"unknown template", 0, 999}, Row{"other module", 7, 256}, Row{"unknown class", 0, 300}}) {
    // Each row counts only its own events.
    events->clear();
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, row.module, row.id, nullptr), 0u) << row.name;
    EXPECT_TRUE(pm::children(HWND_DESKTOP).empty()) << row.name;
    EXPECT_EQ(std::count(events->begin(), events->end(), "show"), 0) << row.name;
    // Every window created on the way must be destroyed again. A load that fails before it creates
    // anything passes with 0 and 0.
    EXPECT_EQ(std::count(events->begin(), events->end(), "destroy"),
              std::count_if(events->begin(), events->end(),
                            [](const std::string& e) { return e.starts_with("create"); }))
        << row.name;
  }
}

TEST_F(Dialog, AnInvisibleTopItemIsNotShown) {
  // Template 301 lacks WS_VISIBLE. Its top item is an entry field, so a dialog need not start with
  // a frame.
  HWND field = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 301, nullptr);
  ASSERT_NE(field, 0u);
  EXPECT_EQ(pm::class_name(field), WC_ENTRYFIELD);
  EXPECT_EQ(std::count(events->begin(), events->end(), "show"), 0);
}

TEST_F(Dialog, TheIconReachesTheFrame) {
  HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 256, nullptr);
  HPOINTER pointer = WinLoadPointer(HWND_DESKTOP, 0, 256);
  ASSERT_NE(pointer, 0u);
  // The icon is found only under id 256 in module 0; another id or module gives 0.
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 257), 0u);
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 3, 256), 0u);
  // Drops the events of loading, so the list compared below holds the icon alone.
  events->clear();
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(frame, WM_SETICON, reinterpret_cast<MPARAM>(pointer), nullptr)));
  // A number that did not come from WinLoadPointer is refused and never reaches the backend, hence
  // the single entry below.
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(frame, WM_SETICON, MPFROMLONG(12345), nullptr)));
  EXPECT_EQ(*events, std::vector<std::string>{"icon 2x2"});
}

using EntryField = Core;

TEST_F(EntryField, TypedTextIsReadUntilTheProgramSetsItAgain) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND field = WinCreateWindow(client, WC_ENTRYFIELD, "0", WS_VISIBLE | ES_RIGHT, 0, 0, 100, 20, client,
                               HWND_TOP, 267, nullptr, nullptr);
  ASSERT_NE(field, 0u);
  char buffer[32];
  // The typed text takes the place of the initial "0" instead of being added to it, and letters
  // are accepted.
  ASSERT_TRUE(pm::type_text(field, "123abc"));
  // The returned length does not count the closing null: "123abc" gives 6.
  EXPECT_EQ(WinQueryWindowText(field, sizeof buffer, buffer), 6);
  EXPECT_EQ(std::string_view(buffer), "123abc");
  // Text set by the program replaces what was typed, for both ways of reading it.
  ASSERT_TRUE(WinSetWindowText(field, "7"));
  EXPECT_EQ(pm::text(field), "7");
  WinQueryWindowText(field, sizeof buffer, buffer);
  EXPECT_EQ(std::string_view(buffer), "7");
  EXPECT_FALSE(pm::type_text(client, "x")) << "only an entry field takes typing";
}

TEST_F(EntryField, AClickTakesTheFocus) {
  HWND client = WinWindowFromID(make_frame(), FID_CLIENT);
  HWND field = WinCreateWindow(client, WC_ENTRYFIELD, "0", WS_VISIBLE, 0, 0, 100, 20, client, HWND_TOP, 267,
                               nullptr, nullptr);
  // The field starts without the focus, and the click has to give it.
  ASSERT_TRUE(pm::click(field, 1));
  ASSERT_TRUE(pm::run_until_idle(hab));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
}

}  // namespace
}  // namespace pmtest
