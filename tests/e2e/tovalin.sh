#!/usr/bin/env bash
# tovalin on a real X server: the frame as the window manager sees it, the
# keyboard focus after start, a sum clicked on the keypad and read back from
# the display, typing into the display, and closing from the window manager.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start tovalin

# The frame: window class, fixed size, no maximise button, the icon.
[ "$(e2e_property WM_CLASS)" = '"tovalin", "Tovalin"' ] || e2e_fail "WM_CLASS is $(e2e_property WM_CLASS)"
read -r _ _ _ width height < <(e2e_control frame)
size_hints=$(xprop -id "$e2e_window" WM_NORMAL_HINTS)
[[ $size_hints == *"minimum size: $width by $height"* ]] || e2e_fail "no minimum size: $size_hints"
[[ $size_hints == *"maximum size: $width by $height"* ]] || e2e_fail "resizable: $size_hints"
IFS=', ' read -r flags functions decorations _ < <(e2e_property _MOTIF_WM_HINTS)
# functions: resize 0x2, move 0x4, minimise 0x8, maximise 0x10, close 0x20
[ $((functions & 0x2c)) -eq $((0x2c)) ] || e2e_fail "cannot move, minimise or close"
[ $((functions & 0x12)) -eq 0 ] || e2e_fail "can be resized or maximised"
# decorations: border 0x2, title 0x8, system menu 0x10, minimise 0x20, maximise 0x40
[ $((decorations & 0x3a)) -eq $((0x3a)) ] || e2e_fail "decorations $decorations lack title, menu or minimise"
[ $((decorations & 0x44)) -eq 0 ] || e2e_fail "decorations $decorations have a sizing border or maximise"
[[ $(e2e_property _NET_WM_ICON) == *'Icon ('* ]] || e2e_fail "no icon"

# The frame stands at (100, 40) dialog units from the lower left of the screen;
# its size (108 x 122 dialog units) gives the pixels per unit.
eval "$(e2e_xdotool getwindowgeometry --shell "$e2e_window")"
screen_height=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')
bottom=$((screen_height - Y - HEIGHT))
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
near "$X" $((100 * width / 108)) || e2e_fail "frame left edge at $X"
near "$bottom" $((40 * height / 122)) || e2e_fail "frame bottom edge at $bottom"

# After start the keyboard goes to the keypad, not to the display, also once
# the window gets the input focus as a window manager would give it: a typed
# 9 is the key 9.
read -r _ dx dy dw dh < <(e2e_control entry_field 0)
e2e_xdotool windowfocus --sync "$e2e_window"
e2e_xdotool mousemove --window "$e2e_window" $((dx / 2)) $((dy + dh / 2)) type 9
e2e_expect_display 9

# Escape is no close request (here it reaches the keypad through the display
# that reading it clicked into): the click after it is handled after it, by a
# program still running.
e2e_xdotool key Escape
e2e_click C
e2e_expect_display 0
e2e_running || e2e_fail "Escape closed the window"

for key in 1 2 + 3 Enter; do e2e_click "$key"; done
e2e_expect_display 15
e2e_xdotool key End  # no selection in the picture
e2e_screenshot tovalin

# The display never keeps the keyboard: after a click into it, typed keys
# still work the keypad.
e2e_read_display >/dev/null
e2e_xdotool type 77
e2e_expect_display 77
e2e_click 4
e2e_expect_display 774

e2e_close
