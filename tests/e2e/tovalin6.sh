#!/usr/bin/env bash
# tovalin6 on a real X server: the keypad and its REXX console side by side.
# With tracing switched on, a sum stops in the interactive trace; the answer
# typed into the console's input line (ended with Enter) lets it finish, and
# the trace can be copied out of the console's output.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start tovalin6 "$e2e_root"/macros/*.CAL

read -r console output_x output_y output_w output_h < <(e2e_control text_view)
[ -n "${console:-}" ] || e2e_fail "no console window"
read -r _ input_x input_y input_w input_h < <(
  awk -F '\t' -v window="$console" \
    '$1 == "tovalin-geometry" && $2 == window && $3 == "entry_field" { print $2, $4, $5, $6, $7; exit }' \
    "$e2e_tmp/stderr")
console_waits() { [[ $(e2e_property WM_NAME "$console") == *"waiting for input"* ]]; }

e2e_click "Trace Off"
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_until console_waits || e2e_fail "the trace did not stop for input"
e2e_click_at "$console" $((input_x + input_w / 2)) $((input_y + input_h / 2))
e2e_xdotool type "trace off"
e2e_xdotool key Return
e2e_expect_display 5
e2e_xdotool key End  # no selection in the picture

# Both windows in one picture.
e2e_screenshot tovalin6 "$e2e_window" "$console"

trace=$(e2e_copy_text "$console" "$output_x" "$output_y" "$output_w" "$output_h")
[[ $trace == *'*-* signal on syntax'* ]] || e2e_fail "the console shows no trace: $trace"
[[ $trace == *'> trace off'* ]] || e2e_fail "the console shows no answer: $trace"

e2e_close
