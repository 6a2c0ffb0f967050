#!/usr/bin/env bash
# The tape on a real X server: the Tape key opens it beside the keypad with
# the steps so far, every digit of each result; Ctrl+C there copies its
# lines; Enter on the last line puts that result back on the display, and
# the next key works on every digit of it, as Ctrl+C of the display copies
# them; the tape outlives the close and `tovalin4 --tape` prints it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start tovalin4 "$e2e_root"/macros/*.CAL
# The display shows the 20-character fit; a copy of it, which is how these
# tests read it, has every digit.
for key in 2 0 P 1 / 7 =; do e2e_click "$key"; done
e2e_expect_display 0.14285714285714285714
e2e_open_tape
view=("${e2e_tape[@]}")

# Copies every line: the keyboard goes where the pointer is (no window manager).
e2e_copy_tape '*1 / 7 = 0.14285714285714285714*'
[[ $copied == *"20 P"*"1 / 7 = 0.14285714285714285714"* ]] || e2e_fail "the tape copied '$copied'"

# A new number on the keypad, then Enter on the tape's last line (a click
# below the lines puts the cursor there) brings the quotient back.
e2e_focus_keypad
e2e_xdotool key 5
e2e_expect_display 5
e2e_click_at "${view[0]}" $((view[1] + view[3] / 2)) $((view[2] + view[4] - 4))
e2e_xdotool key Return
e2e_expect_display 0.14285714285714285714
for key in x 7 =; do e2e_click "$key"; done
e2e_expect_display 0.99999999999999999998
# Ctrl+C at the keypad copies every digit of the result the display fits
# (it shows 1).
e2e_focus_keypad
e2e_xdotool key ctrl+c
copied=
for i in $(seq 50); do
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$copied" = 0.99999999999999999998 ] && break
  sleep 0.1
done
[ "$copied" = 0.99999999999999999998 ] || e2e_fail "Ctrl+C copied '$copied', not every digit"
e2e_close
grep -qxF '0.14285714285714285714 x 7 = 0.99999999999999999998' "$e2e_state/tovalin/tovalin4.tape" ||
  e2e_fail "the tape lacks the product of every digit: $(cat "$e2e_state/tovalin/tovalin4.tape")"
printed=$(XDG_STATE_HOME=$e2e_state "$e2e_build/tovalin4" --tape)
[ "$(printf '%s\n' "$printed" | tail -n 1)" = '0.14285714285714285714 x 7 = 0.99999999999999999998' ] ||
  e2e_fail "--tape printed '$printed'"
