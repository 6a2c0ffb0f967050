// The tape on the screen: a window beside the keypad that shows the kept
// tape and each step as it comes, the newest line in view. The keypad's
// Tape key (Ctrl+T) opens and closes it. The user selects lines and copies
// them with Ctrl+C; a double click or Enter on a line hands its result to
// the calculator, which puts it on the display; "Clear" empties the tape and
// then reads "Undo", which puts it back, until the window closes or the next
// step comes.
//
// Main thread only. The calculator never sees the window: it answers the
// Tape key with toggle() and says what a chosen result does with set_recall.
#pragma once

#include <string_view>

#include "platform/pm/pm.h"

namespace shell::tape_window {

// The Tape key's command, as the control table gives it in every program.
os2::USHORT tape_command();

// The calculator's answer to a chosen line's result: false sounds the alarm
// (a key it would refuse now, a result it cannot take).
void set_recall(bool (*recall)(os2::HWND keypad_client, std::string_view result));

// Where the window opens, in dialog units (the program's choice).
void set_place(os2::POINTL at);

void toggle();
void close();
bool is_open();
// The text view and the client, for the key driver's tape:N and its clicks
// on Clear and Undo (0 when the window is closed).
os2::HWND view();
os2::HWND client();

// The result of a tape line: what follows its last " = ", unless that is an
// error; empty when the line has none ("5 MS 01", "50 P").
std::string_view result_of(std::string_view line);

}  // namespace shell::tape_window
