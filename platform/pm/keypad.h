// What the window core offers a keypad beyond the system's own calls:
// tooltips, the keys that pasted text names, and a note in a field's corner. The keyboard itself is the
// system's accelerator table (pm.h); keyboard.cpp is where both are used.
//
// Main thread only, like every window call.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/pm/pm.h"

namespace pm {

// The keys a pasted character may press: Ctrl+V (or Shift+Insert) in a frame
// with an accelerator table types the clipboard's text, without the blanks
// and line ends around it, one character at a time through this table; a
// character it does not name is refused with the alarm. Ctrl+C (or
// Ctrl+Insert) there copies the text of the frame's first entry field.
bool set_paste_keys(os2::HWND frame, os2::HACCEL keys);
// What Ctrl+C copies instead of the entry field's text, when the program
// knows more than it shows (every digit of a result); an empty answer
// copies the field's text. nullptr: the field's text.
void set_copy_source(std::string (*source)());

// The pointer over the frame's windows: the desktop's busy pointer (the
// watch) while `busy`, else the usual one. With a delay the busy pointer
// shows only once that time has gone without a call that ends it.
bool set_busy_pointer(os2::HWND frame, bool busy, std::chrono::milliseconds delay = {});
bool busy_pointer(os2::HWND frame);

// Runs `job` once the message loop has drawn what the messages so far
// changed and sent it to the screen, before the loop sleeps or looks for
// input again: for work a key sets off that its result on the screen need
// not wait for (waking another thread). A job asked for twice runs once.
// Without a message queue, or from another thread, it runs at once.
void after_drawing(void (*job)());

// A short note drawn small in the upper left corner of an entry field (the
// display's settings: "18 · SCI"). It is no part of the field's text: never
// copied, selected or read back with it. Empty: none.
bool set_field_note(os2::HWND field, std::string_view note);
std::string field_note(os2::HWND field);

// A small popup menu of `items` for `control`: at the pointer when a click
// asked for it, else just below the control. It blocks until the user picks
// an item (its index) or dismisses the menu (nullopt); the headless backend
// picks what the key driver chose (headless.h).
std::optional<std::size_t> popup_menu(os2::HWND control, std::span<const std::string_view> items, bool at_pointer);

bool set_tooltip(os2::HWND hwnd, std::string_view text);
std::string tooltip(os2::HWND hwnd);
// The tooltip `text`, followed by the shortcut that the program's
// resources give the control's id: "Adds the two numbers. (+)".
bool set_tooltip_with_shortcut(os2::HWND control, std::string_view text);

}  // namespace pm
