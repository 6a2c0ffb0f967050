#!/usr/bin/env bash
# The keyboard focus under a real window manager (openbox): keys typed after
# the keypad was left for another program and activated again reach the
# keypad, as they did before; a key clicked after typing into the display
# field gives the keyboard back to the keypad; so does closing the editor a
# right click opened; in tovalin6 the console's window can take the keyboard
# and give it back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_wm
xcalc 2>/dev/null &
other=$!
trap 'kill $other 2>/dev/null || true; e2e_cleanup' EXIT
find_xcalc() { xcalc_window=$(e2e_xdotool search --onlyvisible --class XCalc | head -n 1) && [ -n "$xcalc_window" ]; }
e2e_until find_xcalc || e2e_fail "xcalc showed no window"

# The editor: another program's window, open until the test closes it.
cat >"$e2e_tmp/editor" <<SCRIPT
#!/bin/sh
xcalc 2>/dev/null &
echo \$! >"$e2e_tmp/editor.pid"
wait
SCRIPT
chmod +x "$e2e_tmp/editor"
export TOVALIN_EDITOR="$e2e_tmp/editor"
e2e_start tovalin4 "$e2e_root"/macros/*.CAL
e2e_activate "$e2e_window"
e2e_xdotool key 2 plus 2 equal
e2e_activate "$xcalc_window"
e2e_activate "$e2e_window"
e2e_xdotool key Escape 3 asterisk 3 equal
e2e_expect_display 9

# Reading the display clicked into it; a click on a key takes the keyboard
# back from the field, through another activation too.
e2e_click 7
e2e_xdotool key asterisk 6 equal
e2e_expect_display 42
e2e_activate "$xcalc_window"
e2e_activate "$e2e_window"
e2e_click C
e2e_xdotool key 5 plus 1 equal
e2e_expect_display 6

# With the keypad's keyboard given back by a key, a right click opens the
# editor, a window of its own that the window manager activates; once it is
# closed, the window manager activates the keypad again and the keys reach it.
editors=$(e2e_xdotool search --onlyvisible --class XCalc | wc -l)
e2e_click C
e2e_click + 3
editor_shown() { [ "$(e2e_xdotool search --onlyvisible --class XCalc | wc -l)" -gt "$editors" ]; }
e2e_until editor_shown || e2e_fail "the editor showed no window"
editor_active() { [ "$(e2e_xdotool getactivewindow)" != "$e2e_window" ]; }
e2e_until editor_active || e2e_fail "the editor's window was not activated"
kill "$(cat "$e2e_tmp/editor.pid")"
keypad_active() { [ "$(e2e_xdotool getactivewindow)" = "$e2e_window" ]; }
e2e_until keypad_active || e2e_fail "the keypad was not activated again"
e2e_xdotool key Escape 8 minus 3 equal
e2e_expect_display 5
e2e_close

# tovalin6: the console's window comes first; the keypad, which openbox
# activates as the newest window, takes the keys, and takes them again after
# the console had the keyboard.
e2e_start tovalin6 "$e2e_root"/macros/*.CAL
console=$(e2e_control text_view | cut -d ' ' -f 1)
[ -n "$console" ] || e2e_fail "no console window"
e2e_until keypad_active || e2e_fail "openbox did not activate the keypad"
e2e_xdotool key 4 plus 4 equal
e2e_expect_display 8
e2e_click 4
e2e_activate "$console"
e2e_activate "$e2e_window"
e2e_xdotool key asterisk 3 equal
e2e_expect_display 12
e2e_close
