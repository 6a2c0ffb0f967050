#!/usr/bin/env bash
# The tape under a decimal comma on a real X server: its window and its
# copies show "0,25", Enter on that line enters the number 0.25, and the
# file keeps '.' for scripts and for a run under another locale.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export TOVALIN_DECIMAL=,

e2e_start tovalin4 "$e2e_root"/macros/*.CAL
for key in 1 / 4 =; do e2e_click "$key"; done
e2e_expect_display 0,25
e2e_click Tape
e2e_until test -n "$(e2e_control text_view)" || e2e_fail "the Tape key opened no tape"
set -- $(e2e_control text_view)
view=("$@")

e2e_click_at "${view[0]}" $((view[1] + 12)) $((view[2] + 12))
e2e_xdotool key ctrl+a ctrl+c
copied=
for i in $(seq 50); do
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$copied" = "1 / 4 = 0,25" ] && break
  sleep 0.1
done
[ "$copied" = "1 / 4 = 0,25" ] || e2e_fail "the tape copied '$copied'"

e2e_focus_keypad
e2e_xdotool key 5
e2e_expect_display 5
e2e_click_at "${view[0]}" $((view[1] + view[3] / 2)) $((view[2] + view[4] - 4))
e2e_xdotool key Return
e2e_expect_display 0,25
for key in x 4 =; do e2e_click "$key"; done
e2e_expect_display 1
e2e_close
[ "$(cat "$e2e_state/tovalin/tovalin4.tape")" = $'1 / 4 = 0.25\n0.25 x 4 = 1' ] ||
  e2e_fail "the file holds: $(cat "$e2e_state/tovalin/tovalin4.tape")"
printed=$(XDG_STATE_HOME=$e2e_state "$e2e_build/tovalin4" --tape)
[ "$printed" = $'1 / 4 = 0,25\n0,25 x 4 = 1' ] || e2e_fail "--tape printed '$printed'"
