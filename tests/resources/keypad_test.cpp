// The four keypad templates against the keypad description, written out here
// by hand in creation order so that the test does not share the table the
// templates are built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/dialog_template.h"
#include "resources/resources.h"

namespace {

using namespace os2;

enum Kind { display, key, box };
// Colour groups of tovalin4 and tovalin6; tovalin and tovalin2 have none.
enum Colour { plain, field, digit, op, fn, prog };

struct Row {
  std::string_view label;
  Kind kind;
  USHORT id;
  SHORT x, y, cx, cy;
  Colour colour;
};

struct Sizes {
  SHORT frame_cx, frame_cy, client_cx, client_cy;
};

// Presentation parameters by colour group, with the platform's numbers:
// foreground 2, background 4, disabled background 12; white -2, dark gray 8,
// dark blue 9, dark red 10, pale gray 15.
std::vector<std::pair<ULONG, LONG>> colours(Colour colour) {
  switch (colour) {
    case plain: return {};
    case field: return {{12, 15}};
    case digit: return {{4, 15}};
    case op: return {{2, -2}, {4, 8}};
    case fn: return {{2, -2}, {4, 9}};
    case prog: return {{2, -2}, {4, 10}};
  }
  return {};
}

std::vector<std::pair<ULONG, LONG>> sorted(std::span<const PresParam> params) {
  std::vector<std::pair<ULONG, LONG>> all;
  for (const PresParam& p : params) all.emplace_back(p.id, p.value);
  std::sort(all.begin(), all.end());
  return all;
}

ULONG style_of(Kind kind) {
  switch (kind) {
    case display: return WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOSCROLL | ES_MARGIN;
    case key: return WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOPOINTERFOCUS;
    case box: return WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS;
  }
  return 0;
}

const DialogTemplate* find_dialog(const ResourceModule& module, USHORT id) {
  for (const DialogTemplate& dialog : module.dialogs)
    if (dialog.id == id) return &dialog;
  return nullptr;
}

void check_keypad(const ResourceModule& module, std::string_view name, Sizes sizes,
                  const std::vector<Row>& rows, bool coloured) {
  EXPECT_EQ(module.program_name, name);
  ASSERT_NE(module.icon, nullptr);
  const DialogTemplate* dialog = find_dialog(module, 256);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->codepage, 437);

  const DialogItem& frame = dialog->item;
  EXPECT_STREQ(frame.class_name, WC_FRAME);
  EXPECT_EQ(frame.text, std::string_view("\xFF\0\0", 3));
  EXPECT_EQ(frame.style, WS_VISIBLE);
  EXPECT_EQ(frame.control_data, FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST);
  EXPECT_EQ(frame.id, 0);
  EXPECT_EQ(frame.x, 100);
  EXPECT_EQ(frame.y, 40);
  EXPECT_EQ(frame.cx, sizes.frame_cx);
  EXPECT_EQ(frame.cy, sizes.frame_cy);
  EXPECT_TRUE(frame.presparams.empty());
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
  ASSERT_EQ(client.children.size(), rows.size());

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& want = rows[i];
    const DialogItem& got = client.children[i];
    SCOPED_TRACE("item " + std::to_string(i) + " \"" + std::string(want.label) + "\"");
    EXPECT_STREQ(got.class_name, want.kind == display ? WC_ENTRYFIELD : WC_BUTTON);
    EXPECT_EQ(got.text, want.kind == display ? "0" : want.label);
    EXPECT_EQ(got.style, style_of(want.kind));
    EXPECT_EQ(got.control_data, 0u);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(sorted(got.presparams), coloured ? colours(want.colour) : colours(plain));
    EXPECT_TRUE(got.children.empty());
  }
}

// clang-format off
const std::vector<Row> tovalin_rows = {
  {"0", display, 267, 20, 104, 70, 14, plain},
  {"9", key, 266, 56, 52, 20, 14, plain}, {"6", key, 263, 56, 36, 20, 14, plain},
  {"3", key, 260, 56, 20, 20, 14, plain}, {"8", key, 265, 32, 52, 20, 14, plain},
  {"5", key, 262, 32, 36, 20, 14, plain}, {"2", key, 259, 32, 20, 20, 14, plain},
  {"7", key, 264, 8, 52, 20, 14, plain},  {"4", key, 261, 8, 36, 20, 14, plain},
  {"1", key, 258, 8, 20, 20, 14, plain},  {"0", key, 257, 8, 4, 44, 14, plain},
  {"/", key, 272, 80, 68, 20, 14, plain}, {"x", key, 269, 80, 52, 20, 14, plain},
  {"-", key, 270, 80, 36, 20, 14, plain}, {"+", key, 271, 80, 20, 20, 14, plain},
  {"Enter", key, 268, 56, 4, 44, 14, plain}, {"C", key, 273, 80, 84, 20, 14, plain},
};

const std::vector<Row> tovalin4_rows = {
  {"Scientific", box, 274, 8, 104, 70, 12, plain},
  {"0", display, 267, 10, 120, 110, 14, field},
  {"**", key, 281, 56, 68, 20, 14, op},   {"9", key, 266, 56, 52, 20, 14, digit},
  {"6", key, 263, 56, 36, 20, 14, digit}, {"3", key, 260, 56, 20, 20, 14, digit},
  {"+/-", key, 271, 56, 4, 20, 14, fn},   {"//", key, 280, 32, 68, 20, 14, op},
  {"8", key, 265, 32, 52, 20, 14, digit}, {"5", key, 262, 32, 36, 20, 14, digit},
  {"2", key, 259, 32, 20, 20, 14, digit}, {".", key, 270, 32, 4, 20, 14, fn},
  {"%", key, 279, 8, 68, 20, 14, op},     {"7", key, 264, 8, 52, 20, 14, digit},
  {"4", key, 261, 8, 36, 20, 14, digit},  {"1", key, 258, 8, 20, 20, 14, digit},
  {"0", key, 257, 8, 4, 20, 14, digit},   {"/", key, 278, 80, 68, 20, 14, op},
  {"x", key, 275, 80, 52, 20, 14, op},    {"-", key, 276, 80, 36, 20, 14, op},
  {"+", key, 277, 80, 20, 20, 14, op},    {"=", key, 268, 80, 4, 20, 14, op},
  {"C", key, 269, 80, 100, 20, 14, fn},
  {"P1", key, 282, 8, 84, 20, 14, prog},  {"P2", key, 283, 32, 84, 20, 14, prog},
  {"P3", key, 284, 56, 84, 20, 14, prog}, {"P4", key, 285, 80, 84, 20, 14, prog},
  {"M+", key, 286, 104, 4, 20, 14, prog}, {"M-", key, 287, 104, 20, 20, 14, prog},
  {"MR", key, 289, 104, 36, 20, 14, prog}, {"MS", key, 288, 104, 52, 20, 14, prog},
  {"MC", key, 290, 104, 68, 20, 14, prog},
  {"P", key, 273, 104, 100, 20, 14, fn},  {"Exp", key, 272, 104, 84, 20, 14, fn},
};

const std::vector<Row> tovalin6_rows = {
  {"Scientific", box, 274, 8, 140, 70, 10, plain},
  {"Trace Off", box, 276, 8, 130, 70, 10, plain},
  {"0", display, 267, 10, 152, 110, 14, field},
  {"**", key, 381, 56, 68, 20, 14, op},   {"9", key, 266, 56, 52, 20, 14, digit},
  {"6", key, 263, 56, 36, 20, 14, digit}, {"3", key, 260, 56, 20, 20, 14, digit},
  {"+/-", key, 271, 56, 4, 20, 14, fn},   {"//", key, 380, 32, 68, 20, 14, op},
  {"8", key, 265, 32, 52, 20, 14, digit}, {"5", key, 262, 32, 36, 20, 14, digit},
  {"2", key, 259, 32, 20, 20, 14, digit}, {".", key, 270, 32, 4, 20, 14, fn},
  {"%", key, 379, 8, 68, 20, 14, op},     {"7", key, 264, 8, 52, 20, 14, digit},
  {"4", key, 261, 8, 36, 20, 14, digit},  {"1", key, 258, 8, 20, 20, 14, digit},
  {"0", key, 257, 8, 4, 20, 14, digit},   {"/", key, 378, 80, 68, 20, 14, op},
  {"x", key, 375, 80, 52, 20, 14, op},    {"-", key, 376, 80, 36, 20, 14, op},
  {"+", key, 377, 80, 20, 20, 14, op},    {"=", key, 268, 80, 4, 20, 14, op},
  {"C", key, 269, 104, 116, 20, 14, fn},  {"H", key, 275, 80, 116, 20, 14, fn},
  {"P5", key, 386, 8, 84, 20, 14, prog},  {"P6", key, 387, 32, 84, 20, 14, prog},
  {"P7", key, 388, 56, 84, 20, 14, prog}, {"P8", key, 389, 80, 84, 20, 14, prog},
  {"P1", key, 382, 8, 100, 20, 14, prog}, {"P2", key, 383, 32, 100, 20, 14, prog},
  {"P3", key, 384, 56, 100, 20, 14, prog}, {"P4", key, 385, 80, 100, 20, 14, prog},
  {"M+", key, 390, 104, 4, 20, 14, prog}, {"M-", key, 391, 104, 20, 20, 14, prog},
  {"MR", key, 393, 104, 36, 20, 14, prog}, {"MS", key, 392, 104, 52, 20, 14, prog},
  {"MC", key, 394, 104, 68, 20, 14, prog},
  {"P", key, 273, 104, 100, 20, 14, fn},  {"Exp", key, 272, 104, 84, 20, 14, fn},
};
// clang-format on

std::vector<Row> tovalin2_rows() {
  std::vector<Row> rows = tovalin_rows;
  rows.push_back({"P1", key, 274, 8, 68, 20, 14, plain});
  rows.push_back({"P2", key, 275, 32, 68, 20, 14, plain});
  return rows;
}

TEST(Keypad, Tovalin) {
  ASSERT_EQ(tovalin_rows.size(), 17u);
  check_keypad(resources::tovalin, "tovalin", {108, 122, 116, 122}, tovalin_rows, false);
  EXPECT_EQ(resources::tovalin.dialogs.size(), 1u);
}

TEST(Keypad, Tovalin2) {
  ASSERT_EQ(tovalin2_rows().size(), 19u);
  check_keypad(resources::tovalin2, "tovalin2", {108, 122, 116, 122}, tovalin2_rows(), false);
  EXPECT_EQ(resources::tovalin2.dialogs.size(), 1u);
}

TEST(Keypad, Tovalin4) {
  ASSERT_EQ(tovalin4_rows.size(), 34u);
  check_keypad(resources::tovalin4, "tovalin4", {132, 140, 140, 140}, tovalin4_rows, true);
  EXPECT_EQ(resources::tovalin4.dialogs.size(), 1u);
}

TEST(Keypad, Tovalin6) {
  ASSERT_EQ(tovalin6_rows.size(), 40u);
  check_keypad(resources::tovalin6, "tovalin6", {132, 172, 140, 172}, tovalin6_rows, true);
  ASSERT_EQ(resources::tovalin6.dialogs.size(), 2u);
}

TEST(Keypad, Tovalin6SpareTemplateHoldsOneHiddenEntryField) {
  const DialogTemplate* spare = find_dialog(resources::tovalin6, 279);
  ASSERT_NE(spare, nullptr);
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
  for (const ResourceModule* module : {&resources::tovalin, &resources::tovalin2, &resources::tovalin4,
                                       &resources::tovalin6})
    EXPECT_EQ(module->icon, &resources::icon);
  const IconImage& icon = resources::icon;
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  ASSERT_EQ(icon.argb.size(), 32u * 32u);
  const auto opaque = std::count_if(icon.argb.begin(), icon.argb.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; });
  const auto clear = std::count_if(icon.argb.begin(), icon.argb.end(), [](std::uint32_t p) { return p >> 24 == 0; });
  EXPECT_GT(opaque, 400);  // a body, not a speck
  EXPECT_GT(clear, 0);     // with a transparent surround
  EXPECT_EQ(opaque + clear, 32 * 32);
}

}  // namespace
