#!/usr/bin/env bash
# tovalin4 driven from the keyboard on a real X server: typed keys press the
# keys they name, also after a click into the display (which may select its
# number but never keeps the keyboard); Escape halts a macro that loops, and
# the keypad goes on.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$e2e_tmp/files"
for macro in "$e2e_root"/macros/*.CAL; do
  [ "$(basename "$macro")" = PROGRAM1.CAL ] || cp "$macro" "$e2e_tmp/files/"
done
# It leaves the file started behind once it runs, so that a key meant for
# the run comes only then.
started=$e2e_tmp/started
printf "/* loops */\ncall lineout '%s', 'started'; call lineout '%s'\ndo forever; nop; end\n" \
  "$started" "$started" >"$e2e_tmp/files/PROGRAM1.CAL"
e2e_start tovalin4 "$e2e_tmp"/files/*.CAL

e2e_focus_keypad
e2e_xdotool key 2 plus 3 equal
e2e_expect_display 5

# Reading the display clicked into it: the keys typed next still reach the
# keypad (77 is typed, not written into the field), Escape clears and Ctrl+C
# copies the number.
e2e_xdotool key 7 7
e2e_expect_display 77
e2e_read_display >/dev/null
e2e_xdotool key Escape plus 1 equal
e2e_expect_display 1
e2e_read_display >/dev/null
e2e_xdotool key 5 plus 1 Return
e2e_expect_display 6

e2e_focus_keypad
e2e_xdotool key 6 asterisk 7 KP_Enter
e2e_expect_display 42
e2e_focus_keypad
e2e_xdotool key Escape
e2e_expect_display 0

# P1 loops for ever until Escape halts it; the run ends as Error.
e2e_focus_keypad
e2e_xdotool key 7 F1
e2e_until test -e "$started" || e2e_fail "P1 did not start"
e2e_xdotool key Escape
e2e_expect_display Error
e2e_focus_keypad
e2e_xdotool key 2 plus 3 equal
e2e_expect_display 5

# Closing while the macro loops still ends the program.
e2e_focus_keypad
rm -f "$started"
e2e_xdotool key 7 F1
e2e_until test -e "$started" || e2e_fail "P1 did not start"
e2e_close
