#!/usr/bin/env bash
# The clipboard on a real X server, read and filled with xclip: Ctrl+C at
# the keypad copies the display to the clipboard and the primary selection;
# Ctrl+V types the clipboard's text through the entry keys, refusing what no
# entry key takes (here the comma) and keeping the rest.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Keys go to the window under the pointer (no window manager here), and a
# click on the keypad's background gives them to the keypad.
e2e_start tovalin4 "$e2e_root"/macros/*.CAL

e2e_focus_keypad
e2e_xdotool key 1 2 period 5 ctrl+c
for selection in clipboard primary; do
  copied=$(timeout 5 xclip -o -selection "$selection" 2>/dev/null || true)
  [ "$copied" = 12.5 ] || e2e_fail "the $selection holds '$copied', expected 12.5"
done
e2e_expect_display 12.5

# Reading the display (a click into it) left the keys with the keypad; a
# pasted ',' is the decimal point, as a typed one is.
printf ' 3,5e-2\n' | xclip -selection clipboard -i
e2e_xdotool key Escape ctrl+v
e2e_expect_display 3.5E-2

e2e_close
