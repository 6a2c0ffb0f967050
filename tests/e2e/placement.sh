#!/usr/bin/env bash
# Where the windows open, under a real window manager (openbox): a keypad
# moved by the user opens there again after a restart (the place is kept in
# the state file per screen); a second instance opens offset, not on top of
# the first; tovalin6's console opens beside its keypad within the screen.
# The windows, which keep their size, offer the window manager neither
# resizing nor maximising.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_wm

# place WINDOW: "LEFT TOP WIDTH HEIGHT" of its interior on the screen.
place() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
         /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
at() { [ "$(place "$1" | cut -d ' ' -f 1-2)" = "$2 $3" ]; }
no_resizing() {
  local actions
  actions=$(e2e_property _NET_WM_ALLOWED_ACTIONS "$1")
  [[ $actions != *MAXIMIZE* && $actions != *RESIZE* ]] || e2e_fail "window $1 offers $actions"
}
read -r screen_w screen_h < <(e2e_xdotool getdisplaygeometry)

e2e_start tovalin4 "$e2e_root"/macros/*.CAL
no_resizing "$e2e_window"
e2e_xdotool windowmove "$e2e_window" 400 200
e2e_until at "$e2e_window" 400 200 || e2e_fail "the keypad did not move: $(place "$e2e_window")"
e2e_close
grep -qxF "position ${screen_w}x$screen_h 400 200" "$e2e_state/tovalin/tovalin4.state" ||
  e2e_fail "the state file keeps no place: $(cat "$e2e_state/tovalin/tovalin4.state")"

e2e_restart tovalin4 "$e2e_root"/macros/*.CAL
e2e_until at "$e2e_window" 400 200 || e2e_fail "the keypad opened at $(place "$e2e_window"), not at 400 200"
first=$e2e_window first_pid=$e2e_pid

# A second instance, with the same state folder, while the first is open.
e2e_restart tovalin4 "$e2e_root"/macros/*.CAL
read -r left top _ < <(place "$e2e_window")
[ "$left $top" != "400 200" ] || e2e_fail "the second instance opened on top of the first"
[ "$left" -gt 400 ] && [ "$top" -gt 200 ] || e2e_fail "the second instance is not offset: at $left $top"
e2e_close
e2e_window=$first e2e_pid=$first_pid
e2e_close

# tovalin's own state file, which keeps only the place.
e2e_start tovalin
e2e_xdotool windowmove "$e2e_window" 30 60
e2e_until at "$e2e_window" 30 60 || e2e_fail "tovalin did not move"
e2e_close
e2e_restart tovalin
e2e_until at "$e2e_window" 30 60 || e2e_fail "tovalin opened at $(place "$e2e_window"), not at 30 60"
e2e_close

# tovalin6: the console beside the keypad, neither covering the other, both
# within the screen; also at twice the size, where the console is narrower.
for scale in 1 2; do
  e2e_env=(TOVALIN_SCALE=$scale)
  e2e_start tovalin6 "$e2e_root"/macros/*.CAL
  console=$(e2e_control text_view | cut -d ' ' -f 1)
  [ -n "$console" ] || e2e_fail "no console window"
  no_resizing "$console"
  read -r kx ky kw kh < <(place "$e2e_window")
  read -r cx cy cw ch < <(place "$console")
  [ $((cx + cw)) -le "$screen_w" ] && [ $((cy + ch)) -le "$screen_h" ] && [ "$cx" -ge 0 ] && [ "$cy" -ge 0 ] ||
    e2e_fail "at scale $scale the console is off the screen: $cx $cy $cw $ch"
  [ $((kx + kw)) -le "$cx" ] || [ $((cx + cw)) -le "$kx" ] || [ $((ky + kh)) -le "$cy" ] || [ $((cy + ch)) -le "$ky" ] ||
    e2e_fail "at scale $scale the console ($cx $cy $cw $ch) covers the keypad ($kx $ky $kw $kh)"
  e2e_close
done
e2e_env=()
