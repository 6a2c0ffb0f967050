#include "macro/settings_view.h"

#include "macro/state.h"
#include "macro/variant.h"
#include "platform/pm/keypad.h"
#include "resources/controls.h"
#include "shell/decimal_mark.h"

namespace macro {

using namespace os2;

namespace {

struct FormView {
  const char* label;  // the box's label, which the key driver clicks by
  const char* note;
  const char* tooltip;
};

constexpr FormView form_views[] = {
    {"Scientific", "SCI",
     "The macros give their numbers in scientific form (1.5E+4). A click switches to engineering form, "
     "exponents in threes (15E+3)."},
    {"Engineering", "ENG",
     "The macros give their numbers in engineering form, exponents in threes (15E+3). A click switches to "
     "scientific form (1.5E+4)."},
};

const FormView& form_view() { return form_views[state.form ? 1 : 0]; }

}  // namespace

const char* form_label() { return form_view().label; }

std::string settings_note() { return std::string(state.precision) + " \u00b7 " + form_view().note; }

void show_settings(HWND calculator) {
  pm::set_field_note(WinWindowFromID(calculator, display_id), settings_note());
}

// The box is marked: the form its label names is the one in force.
void show_form(HWND calculator) {
  const HWND box = WinWindowFromID(calculator, variant().layout->scientific_box);
  WinSetWindowText(box, form_view().label);
  WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  pm::set_tooltip_with_shortcut(box, form_view().tooltip);
  show_settings(calculator);
}

void show_decimal_key(HWND calculator) {
  // The key has the same id in both macro calculators.
  constexpr USHORT point_key = resources::controls::id_of(".", resources::controls::tovalin4);
  const char label[] = {shell::decimal_mark(), '\0'};
  if (label[0] != '.') WinSetWindowText(WinWindowFromID(calculator, point_key), label);
}

}  // namespace macro
