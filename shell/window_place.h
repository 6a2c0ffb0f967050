// The keypad's place for one run of a program (placement.h has the rules):
// planned at start from the places the state file remembers and from the
// other instances running, kept at the end. The state file is the
// program's $XDG_STATE_HOME/tovalin/PROGRAM.state; tovalin4 and tovalin6
// keep their settings and registers in it too, so theirs is written by the
// keeper they register (set_place_keeper), tovalin's and tovalin2's by this
// module (the version line, the position lines, "end"). TOVALIN_STATE=off
// keeps nothing; a backend without a screen (headless) plans nothing.
//
// Only the first instance open remembers its place: the others open offset
// from it and leave it alone. An instance holds its number by a lock on one
// byte of PROGRAM.instances in the state folder, which goes with the process.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/pm/pm.h"
#include "shell/placement.h"

namespace shell {

// After the window system is up, before any window of the program is made.
// `keypad` is the keypad's interior as its template has it.
void plan_keypad_place(std::string_view program, Box keypad);
// The planned keypad box; nullopt when nothing is planned.
std::optional<Box> planned_keypad_place();
// A second window (tovalin6's console) beside the planned keypad; the plan
// may move the keypad to make room. nullopt: nothing is planned.
std::optional<Box> place_beside_keypad(int width, int height, int min_width);
// The keypad frame, not yet shown, to its planned place.
void open_keypad_at_plan(os2::HWND frame);
// At the end, with the frame still there: the place it has now is kept.
void remember_keypad_place(os2::HWND frame);

// The places to keep go to `keeper` (which writes them into the program's
// own state file) rather than being written here.
using PlaceKeeper = void (*)(const std::vector<Place>& places);
void set_place_keeper(PlaceKeeper keeper);

}  // namespace shell
