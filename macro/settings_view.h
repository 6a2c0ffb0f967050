// What the keypad shows of the settings in force, kept in step with them:
// the note in the display's corner ("18 · SCI": the precision and the form)
// and the form box, whose label names the form in force, marked, and whose
// tooltip says what a click does; and the decimal key in the user's mark.
// Not here: changing the settings (the P
// key's dispatch, the form box's click in calculator.cpp).
#pragma once

#include <string>

#include "platform/pm/pm.h"

namespace macro {

// "18 · SCI" or "9 · ENG" for the settings in force.
std::string settings_note();

// The display's note after the precision or the form changed; show_entry
// calls it, so every display update has it right.
void show_settings(os2::HWND calculator);
// The form box's label for the form in force ("Scientific", "Engineering").
const char* form_label();
// The form box's label, mark and tooltip, and the note.
void show_form(os2::HWND calculator);
// The decimal point key is labelled with the user's decimal mark (",").
void show_decimal_key(os2::HWND calculator);

}  // namespace macro
