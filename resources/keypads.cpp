// The keypad templates of the four programs, made at compile time from the
// control table (controls.h) and each program's creation order: template 256
// holds the frame, its client (the calculator window of class "Tovalin") and
// the client's controls. tovalin6 also carries template 279, which nothing
// loads; it is kept so that its resources are complete.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "resources/controls.h"
#include "resources/keyboard.h"
#include "resources/resources.h"

namespace resources {
namespace {

using namespace os2;
using controls::Colours;
using controls::Control;
using controls::Kind;
using controls::Program;

using Order = std::string_view;

// Joins lists of names end to end; the length is the sum of the deduced part lengths. For
// tovalin2, 17 + 2 + 1 gives 20, with the parts starting at 0, 17 and 19.
template <std::size_t... N>
constexpr auto join(const std::array<Order, N>&... parts) {
  std::array<Order, (N + ...)> all{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
  return all;
}

// Creation orders: the order of the items in each template.
constexpr std::array<Order, 17> pocket_order{"display", "9", "6", "3", "8", "5", "2",     "7", "4",
                                             "1",       "0", "/", "x", "-", "+", "Enter", "C"};
// Goes down the keypad column by column, at x = 56, 32, 8, then 80, with C last. If the stated
// length is too large, the rest are empty names, which controls::find rejects at compile time.
constexpr std::array<Order, 21> macro_keys{"**", "9", "6", "3", "+/-", "//", "8", "5", "2", ".", "%",
                                           "7",  "4", "1", "0", "/",   "x",  "-", "+", "=", "C"};
// Kept apart from macro_keys because tovalin6 puts H and P5 to P8 in between, for which tovalin4
// has no ids.
constexpr std::array<Order, 4> first_programs{"P1", "P2", "P3", "P4"};
constexpr std::array<Order, 8> memory_and_entry{"M+", "M-", "MR", "MS", "MC", "P", "Exp", "Set"};

// The Tape key comes last, so that the older controls keep their order.
constexpr std::array<Order, 1> tape{"Tape"};
constexpr auto tovalin_order = join(pocket_order, tape);
constexpr auto tovalin2_order = join(pocket_order, std::array<Order, 2>{"P1", "P2"}, tape);
constexpr auto tovalin4_order =
    join(std::array<Order, 2>{"Scientific", "display"}, macro_keys, first_programs, memory_and_entry, tape);
constexpr auto tovalin6_order =
    join(std::array<Order, 3>{"Scientific", "Trace Off", "display"}, macro_keys,
         std::array<Order, 5>{"H", "P5", "P6", "P7", "P8"}, first_programs, memory_and_entry, tape);

// Colour groups as presentation parameters.
constexpr PresParam display_colours[] = {{PP_DISABLEDBACKGROUNDCOLORINDEX, CLR_PALEGRAY}};
constexpr PresParam digit_colours[] = {{PP_BACKGROUNDCOLORINDEX, CLR_PALEGRAY}};
constexpr PresParam operation_colours[] = {{PP_BACKGROUNDCOLORINDEX, CLR_DARKGRAY},
                                           {PP_FOREGROUNDCOLORINDEX, CLR_WHITE}};
constexpr PresParam function_colours[] = {{PP_BACKGROUNDCOLORINDEX, CLR_DARKBLUE},
                                          {PP_FOREGROUNDCOLORINDEX, CLR_WHITE}};
constexpr PresParam program_colours[] = {{PP_BACKGROUNDCOLORINDEX, CLR_DARKRED},
                                         {PP_FOREGROUNDCOLORINDEX, CLR_WHITE}};

// The spans point into the constant arrays above, which live as long as the program. A value
// outside the enumeration gets an empty span from the last return.
constexpr std::span<const PresParam> colours_of(Colours colours) {
  switch (colours) {
    case Colours::none: return {};
    case Colours::display: return display_colours;
    case Colours::digit: return digit_colours;
    case Colours::operation: return operation_colours;
    case Colours::function: return function_colours;
    case Colours::program: return program_colours;
  }
  return {};
}

// The control table gives digits and operators a colour group whatever the program, so this test
// is what leaves tovalin and tovalin2 without colours.
constexpr bool coloured(Program program) {
  return program == controls::tovalin4 || program == controls::tovalin6;
}

// Read-only: a click may select the number, but the keys stay the keypad's.
constexpr ULONG display_style = WS_VISIBLE | ES_READONLY | ES_RIGHT | ES_AUTOSCROLL | ES_MARGIN;
constexpr ULONG key_style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOPOINTERFOCUS;
constexpr ULONG check_box_style = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS;

// Turns a table row into a template item. The id is picked by program but the place by layout: x
// in tovalin4 has id 275 and, from layout 1, the place 80, 52.
constexpr DialogItem item(const Control& control, Program program) {
  // P1 in tovalin, for example, has a place but id 0. The keypads are constexpr, so reaching the
  // throw stops the build instead of making a control with id 0.
  if (control.ids[program] == 0) throw "control not on this keypad";
  const controls::Place& place = control.places[controls::layout_of[program]];
  const bool display = control.kind == Kind::display;
  DialogItem built{};
  built.class_name = display ? WC_ENTRYFIELD : WC_BUTTON;
  built.text = display ? "0" : control.name;
  built.style = display ? display_style : control.kind == Kind::key ? key_style : check_box_style;
  built.id = control.ids[program];
  built.x = place.x;
  built.y = place.y;
  built.cx = place.cx;
  built.cy = place.cy;
  if (coloured(program)) built.presparams = colours_of(control.colours);
  return built;
}

// A name's index in the order becomes its item's index in the template; a name that is not in the
// table stops the build.
template <std::size_t N>
constexpr std::array<DialogItem, N> items(Program program, const std::array<Order, N>& order) {
  std::array<DialogItem, N> built{};
  for (std::size_t i = 0; i < N; ++i) built[i] = item(controls::find(order[i]), program);
  return built;
}

struct Size {
  SHORT cx, cy;
};

constexpr DialogItem client(Size size, std::span<const DialogItem> children) {
  return {"Tovalin", "Tovalin", WS_VISIBLE, 0, FID_CLIENT, 0, 0, size.cx, size.cy, {}, children};
}

// The frame text is 0xFF 0 0: no title is set by any code.
constexpr std::string_view frame_text{"\xFF\0\0", 3};
constexpr ULONG frame_flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST;

// Built hidden: the main routine shows it once it stands where it is to open.
constexpr DialogTemplate keypad(Size size, std::span<const DialogItem> client_item) {
  return {keypad_dialog,
          437,
          {WC_FRAME, frame_text, 0, frame_flags, 0, 100, 40, size.cx, size.cy, {}, client_item}};
}

// These are named constants, not temporaries, because the client items take spans over them, and
// the frame templates take spans over the client items in turn.
constexpr auto tovalin_keys = items(controls::tovalin, tovalin_order);
constexpr auto tovalin2_keys = items(controls::tovalin2, tovalin2_order);
constexpr auto tovalin4_keys = items(controls::tovalin4, tovalin4_order);
constexpr auto tovalin6_keys = items(controls::tovalin6, tovalin6_order);

constexpr DialogItem tovalin_client[] = {client({116, 122}, tovalin_keys)};
constexpr DialogItem tovalin2_client[] = {client({116, 122}, tovalin2_keys)};
constexpr DialogItem tovalin4_client[] = {client({140, 140}, tovalin4_keys)};
constexpr DialogItem tovalin6_client[] = {client({140, 172}, tovalin6_keys)};

// The frame must hold the outermost controls: in tovalin the right column ends at 80 + 20 = 100 of
// 108, and the top row at 104 + 14 = 118 of 122. A control placed further out needs a larger size
// here and in the client.
constexpr DialogTemplate tovalin_dialogs[] = {keypad({108, 122}, tovalin_client)};
constexpr DialogTemplate tovalin2_dialogs[] = {keypad({108, 122}, tovalin2_client)};
constexpr DialogTemplate tovalin4_dialogs[] = {keypad({132, 140}, tovalin4_client)};
// clang-format off
constexpr DialogTemplate tovalin6_dialogs[] = {
    keypad({132, 172}, tovalin6_client),
    {spare_dialog, 437, {WC_ENTRYFIELD, "", WS_TABSTOP | ES_AUTOSCROLL | ES_MARGIN, 0, 278, 0, 0, 0, 0, {}, {}}},
};
// clang-format on

static_assert(tovalin_keys.size() == 18 && tovalin2_keys.size() == 20);
// The sums are 2 + 21 + 4 + 8 + 1 and 3 + 21 + 5 + 4 + 8 + 1; adding a control to an order means
// changing its count here.
static_assert(tovalin4_keys.size() == 36 && tovalin6_keys.size() == 42);

// The keyboard (keyboard.h): accelerator tables 256 and 257 and the tooltips.
template <controls::Program program>
struct Keyboard {
  // The length differs by program, hence auto: tovalin has 23 entries, 21 for its controls and 2
  // for Backspace and Delete.
  static constexpr auto keys = keyboard::accelerators<program>();
  // Without a decimal point, Exp or +/-, tovalin gets just the 10 digits here; tovalin4 and
  // tovalin6 get 15 entries.
  static constexpr auto paste = keyboard::paste_keys<program>();
  static constexpr AccelTableResource tables[] = {{keyboard::keys_table, keys},
                                                  {keyboard::paste_table, paste}};
  // The display has no keyboard row, so tovalin's 18 controls give 17 tooltips.
  static constexpr auto tooltips = keyboard::tooltips<program>();
};

}  // namespace

// Only the address of icon is taken, so it does not matter which source file's constants are
// initialised first.
const ResourceModule tovalin{"tovalin", tovalin_dialogs, &icon, Keyboard<controls::tovalin>::tables,
                             Keyboard<controls::tovalin>::tooltips};
const ResourceModule tovalin2{"tovalin2", tovalin2_dialogs, &icon, Keyboard<controls::tovalin2>::tables,
                              Keyboard<controls::tovalin2>::tooltips};
const ResourceModule tovalin4{"tovalin4", tovalin4_dialogs, &icon, Keyboard<controls::tovalin4>::tables,
                              Keyboard<controls::tovalin4>::tooltips};
const ResourceModule tovalin6{"tovalin6", tovalin6_dialogs, &icon, Keyboard<controls::tovalin6>::tables,
                              Keyboard<controls::tovalin6>::tooltips};

}  // namespace resources
