// Runs one calculator, the same code as on the desktop, on the headless
// backend in the current directory: clicks keys in order and prints what the
// display shows after everything each key started has settled. The key
// driver (tools/keys) and `--check` (each example in a fresh calculator) both
// run calculators this way.
//
// A KEY is a control's label as it reads at that moment, or #ID; right:KEY
// clicks with the second mouse button; menu:KEY:ITEM clicks it so with Shift
// held, which opens the key's menu, and picks the first item that begins with
// ITEM (menu:+:Revert, menu:+:Shipped, menu:+:Edit); tape:N chooses the Nth
// line from the newest of the open tape window, as a double click does, and a
// label the keypad lacks is looked for in that window (Clear, Undo). The
// output is a line for the start and one per key: KEY<TAB>DISPLAY<TAB>ok|alarm.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "shell/program.h"

namespace shell {

// Runs `program` with `keys` and prints to `out`; returns the exit status
// (2 for a key the keypad does not have).
int drive(const Program& program, std::span<const std::string_view> keys, std::FILE* out);

}  // namespace shell
