// The four keypad templates against the control table they are built from
// (resources/controls.h, the one source of ids and places): each item in
// creation order, written out here, with its class, style, text, id, place
// and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/dialog_template.h"
#include "resources/controls.h"
#include "resources/resources.h"

namespace {

using namespace os2;

namespace controls = resources::controls;
using controls::Colours;
using controls::Kind;

// The order matters, as the tests fill this by position: {108, 122, 116, 122} is a frame of 108 by
// 122 and a client of 116 by 122.
struct Sizes {
  SHORT frame_cx, frame_cy, client_cx, client_cy;
};

// Presentation parameters by colour group, with the platform's numbers:
// foreground 2, background 4, disabled background 12; white -2, dark gray 8,
// dark blue 9, dark red 10, pale gray 15.
std::vector<std::pair<ULONG, LONG>> colours(Colours colour) {
  // The pairs stand in ascending order of id, because they are compared with the output of
  // sorted(). An operation key, for example, must carry {2, -2} and then {4, 8}.
  switch (colour) {
    case Colours::none: return {};
    case Colours::display: return {{12, 15}};
    case Colours::digit: return {{4, 15}};
    case Colours::operation: return {{2, -2}, {4, 8}};
    case Colours::function: return {{2, -2}, {4, 9}};
    case Colours::program: return {{2, -2}, {4, 10}};
  }
  return {};
}

// Sorting makes the order in which a template lists its parameters irrelevant. A parameter given
// twice stays twice, so it still fails the comparison.
std::vector<std::pair<ULONG, LONG>> sorted(std::span<const PresParam> params) {
  std::vector<std::pair<ULONG, LONG>> all;
  for (const PresParam& p : params) all.emplace_back(p.id, p.value);
  std::sort(all.begin(), all.end());
  return all;
}

// Keys and check boxes share BS_NOPOINTERFOCUS, so a click on one does not give it the keyboard
// focus. The display is read-only and is no tab stop.
ULONG style_of(Kind kind) {
  switch (kind) {
    case Kind::display: return WS_VISIBLE | ES_READONLY | ES_RIGHT | ES_AUTOSCROLL | ES_MARGIN;
    case Kind::key: return WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOPOINTERFOCUS;
    case Kind::check_box: return WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS;
  }
  return 0;
}

// Gives the first dialog with this id, or null if there is none. The pointer leads into the
// module's own data, so callers check it before use and do not free it.
const DialogTemplate* find_dialog(const ResourceModule& module, USHORT id) {
  for (const DialogTemplate& dialog : module.dialogs)
    if (dialog.id == id) return &dialog;
  return nullptr;
}

// Takes the creation order from labels and everything else about a control from the table. It
// returns void because the ASSERT macros need that; a failed one leaves only this function, and
// the calling test goes on.
void check_keypad(const ResourceModule& module, controls::Program program, std::string_view name, Sizes sizes,
                  const std::vector<std::string_view>& labels, bool coloured) {
  EXPECT_EQ(module.program_name, name);
  ASSERT_NE(module.icon, nullptr);
  const DialogTemplate* dialog = find_dialog(module, 256);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->codepage, 437);

  const DialogItem& frame = dialog->item;
  EXPECT_STREQ(frame.class_name, WC_FRAME);
  // The length is given because the text contains null characters; without it the view would end
  // at the first one.
  EXPECT_EQ(frame.text, std::string_view("\xFF\0\0", 3));
  EXPECT_EQ(frame.style, 0u);  // shown by the main routine once placed
  EXPECT_EQ(frame.control_data, FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST);
  EXPECT_EQ(frame.id, 0);
  EXPECT_EQ(frame.x, 100);
  EXPECT_EQ(frame.y, 40);
  EXPECT_EQ(frame.cx, sizes.frame_cx);
  EXPECT_EQ(frame.cy, sizes.frame_cy);
  EXPECT_TRUE(frame.presparams.empty());
  // Has to stop here on a mismatch, since children[0] is read next; the count of the client's
  // children guards the loop below in the same way.
  ASSERT_EQ(frame.children.size(), 1u);

  const DialogItem& client = frame.children[0];
  EXPECT_STREQ(client.class_name, "Tovalin");
  EXPECT_EQ(client.text, "Tovalin");
  EXPECT_EQ(client.style, WS_VISIBLE);
  EXPECT_EQ(client.id, 32776);
  EXPECT_EQ(client.x, 0);
  EXPECT_EQ(client.y, 0);
  EXPECT_EQ(client.cx, sizes.client_cx);
  EXPECT_EQ(client.cy, sizes.client_cy);
  EXPECT_TRUE(client.presparams.empty());
  ASSERT_EQ(client.children.size(), labels.size());

  for (std::size_t i = 0; i < labels.size(); ++i) {
    const controls::Control& want = controls::find(labels[i]);
    // Places are indexed by layout and ids by program, so the program is first translated through
    // layout_of. Indexing places with the program itself would read the wrong entry.
    const controls::Place& place = want.places[controls::layout_of[program]];
    const DialogItem& got = client.children[i];
    SCOPED_TRACE("item " + std::to_string(i) + " \"" + std::string(want.name) + "\"");
    EXPECT_STREQ(got.class_name, want.kind == Kind::display ? WC_ENTRYFIELD : WC_BUTTON);
    // "display" is only the table's name for the entry field, which starts out showing "0"; a key
    // or check box shows its name.
    EXPECT_EQ(got.text, want.kind == Kind::display ? "0" : want.name);
    EXPECT_EQ(got.style, style_of(want.kind));
    EXPECT_EQ(got.control_data, 0u);
    // Guards the next check: a control without an id in this program would have 0 in the table,
    // and a 0 in the template would then match it.
    EXPECT_NE(want.ids[program], 0);
    EXPECT_EQ(got.id, want.ids[program]);
    EXPECT_EQ(got.x, place.x);
    EXPECT_EQ(got.y, place.y);
    EXPECT_EQ(got.cx, place.cx);
    EXPECT_EQ(got.cy, place.cy);
    // A program without colours must have no parameters at all, whatever group the table names: a
    // digit key expects {4, 15} in tovalin4 and nothing in tovalin.
    EXPECT_EQ(sorted(got.presparams), coloured ? colours(want.colours) : colours(Colours::none));
    EXPECT_TRUE(got.children.empty());
  }
}

// Creation order, as each template lists its items; the Tape key comes last.
const std::vector<std::string_view> tovalin_order = {"display", "9", "6", "3", "8", "5", "2",     "7",   "4",
                                                     "1",       "0", "/", "x", "-", "+", "Enter", "C", "Tape"};

std::vector<std::string_view> tovalin2_order() {
  std::vector<std::string_view> order = tovalin_order;
  // Inserting before the last element keeps Tape at the end: 18 labels become 20, ending in "C",
  // "P1", "P2", "Tape".
  order.insert(order.end() - 1, {"P1", "P2"});
  return order;
}

// clang-format off
const std::vector<std::string_view> tovalin4_order = {
    "Scientific", "display", "**", "9", "6", "3", "+/-", "//", "8", "5", "2", ".", "%", "7", "4", "1", "0",
    "/", "x", "-", "+", "=", "C", "P1", "P2", "P3", "P4", "M+", "M-", "MR", "MS", "MC", "P", "Exp", "Set", "Tape"};
// clang-format on

// clang-format off
const std::vector<std::string_view> tovalin6_order = {
    "Scientific", "Trace Off", "display", "**", "9", "6", "3", "+/-", "//", "8", "5", "2", ".", "%", "7", "4",
    "1", "0", "/", "x", "-", "+", "=", "C", "H", "P5", "P6", "P7", "P8", "P1", "P2", "P3", "P4", "M+", "M-",
    "MR", "MS", "MC", "P", "Exp", "Set", "Tape"};
// clang-format on

TEST(Keypad, Tovalin) {
  // The number is written out so that a label lost from the list and from the template alike is
  // still noticed.
  ASSERT_EQ(tovalin_order.size(), 18u);
  check_keypad(resources::tovalin, controls::tovalin, "tovalin", {108, 122, 116, 122}, tovalin_order, false);
  EXPECT_EQ(resources::tovalin.dialogs.size(), 1u);
}

TEST(Keypad, Tovalin2) {
  ASSERT_EQ(tovalin2_order().size(), 20u);
  check_keypad(resources::tovalin2, controls::tovalin2, "tovalin2", {108, 122, 116, 122}, tovalin2_order(),
               false);
  EXPECT_EQ(resources::tovalin2.dialogs.size(), 1u);
}

TEST(Keypad, Tovalin4) {
  ASSERT_EQ(tovalin4_order.size(), 36u);
  // This keypad is coloured, so each control's presentation parameters must match its colour
  // group, unlike in the two smaller ones.
  check_keypad(resources::tovalin4, controls::tovalin4, "tovalin4", {132, 140, 140, 140}, tovalin4_order,
               true);
  EXPECT_EQ(resources::tovalin4.dialogs.size(), 1u);
}

TEST(Keypad, Tovalin6) {
  ASSERT_EQ(tovalin6_order.size(), 42u);
  check_keypad(resources::tovalin6, controls::tovalin6, "tovalin6", {132, 172, 140, 172}, tovalin6_order,
               true);
  // The keypad, 256, and the spare template, 279, which has a test of its own.
  ASSERT_EQ(resources::tovalin6.dialogs.size(), 2u);
}

// The ids the programs' window procedures and their macros' users know,
// including those one program gives to another key than the next.
TEST(Keypad, WellKnownIds) {
  using controls::id_of;
  // check_keypad compares the templates with the table they are built from, so an id changed in
  // the table would pass there; the numbers written out here catch it. An id means nothing without
  // its program: 269 is "x" in tovalin but "C" in tovalin4, and 275 is "x" in tovalin4 but "H" in
  // tovalin6.
  EXPECT_EQ(controls::display_id, 267);
  EXPECT_EQ(id_of("x", controls::tovalin), 269);
  EXPECT_EQ(id_of("C", controls::tovalin4), 269);
  EXPECT_EQ(id_of("P1", controls::tovalin2), 274);
  EXPECT_EQ(id_of("Scientific", controls::tovalin4), 274);
  EXPECT_EQ(id_of("x", controls::tovalin4), 275);
  EXPECT_EQ(id_of("H", controls::tovalin6), 275);
  EXPECT_EQ(id_of("Trace Off", controls::tovalin6), 276);
  EXPECT_EQ(id_of("M+", controls::tovalin6), 390);
  EXPECT_EQ(id_of("MC", controls::tovalin6), 394);
  EXPECT_EQ(id_of("Tape", controls::tovalin), 301);
  EXPECT_EQ(id_of("Tape", controls::tovalin6), 301);
}

TEST(Keypad, Tovalin6SpareTemplateHoldsOneHiddenEntryField) {
  const DialogTemplate* spare = find_dialog(resources::tovalin6, 279);
  ASSERT_NE(spare, nullptr);
  // The entry field is the template's top item itself, with no frame around it.
  const DialogItem& field = spare->item;
  EXPECT_STREQ(field.class_name, WC_ENTRYFIELD);
  EXPECT_EQ(field.id, 278);
  EXPECT_EQ(field.text, "");
  EXPECT_EQ(field.style, WS_TABSTOP | ES_AUTOSCROLL | ES_MARGIN);  // not WS_VISIBLE
  EXPECT_EQ(field.x, 0);
  EXPECT_EQ(field.y, 0);
  EXPECT_EQ(field.cx, 0);
  EXPECT_EQ(field.cy, 0);
  EXPECT_TRUE(field.presparams.empty());
  EXPECT_TRUE(field.children.empty());
}

// Every program carries the same icon, a picture with something in it.
TEST(Icon, IsSharedAndDrawn) {
  for (const ResourceModule* module :
       {&resources::tovalin, &resources::tovalin2, &resources::tovalin4, &resources::tovalin6})
    EXPECT_EQ(module->icon, &resources::icon);
  const IconImage& icon = resources::icon;
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  // One value per pixel, 1024 in all. The counts below rely on that size.
  ASSERT_EQ(icon.argb.size(), 32u * 32u);
  // The top byte of a pixel is its alpha, so 0xFF102030 >> 24 gives 0xFF, fully opaque.
  const auto opaque =
      std::count_if(icon.argb.begin(), icon.argb.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; });
  const auto clear =
      std::count_if(icon.argb.begin(), icon.argb.end(), [](std::uint32_t p) { return p >> 24 == 0; });
  EXPECT_GT(opaque, 400);  // a body, not a speck
  EXPECT_GT(clear, 0);     // with a transparent surround
  // The two counts add up to all 1024 pixels only if none is partly transparent.
  EXPECT_EQ(opaque + clear, 32 * 32);
}

}  // namespace
