#!/usr/bin/env bash
# tovalin6's console, closed by the user, comes back: from the keypad (the H
# key, with nothing to halt) and for a macro's PULL, which then reads the
# line typed there.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$e2e_tmp/macros"
cp "$e2e_root"/macros/*.CAL "$e2e_tmp/macros/"
printf '/* Reads a number. */\npull n\nreturn n\n' >"$e2e_tmp/macros/PROGRAM1.CAL"
e2e_start tovalin6 "$e2e_tmp"/macros/*.CAL

console_title() { xdotool search --name '^Tovalin console' 2>/dev/null | head -n 1; }
console_open() { [ -n "$(console_title)" ] && xwininfo -id "$(console_title)" 2>/dev/null | grep -q IsViewable; }
console_closed() { ! console_open; }
e2e_until console_open || e2e_fail "no console at start"

for how in H P1; do
  "$e2e_tmp/wm_close" "$(console_title)"
  e2e_until console_closed || e2e_fail "the console did not close"
  e2e_running || e2e_fail "closing the console ended the program"
  e2e_click "$how"
  e2e_until console_open || e2e_fail "$how did not open the console again"
done

# The PULL waits in the new console: a line typed there answers it.
waits() { [[ $(e2e_property WM_NAME "$(console_title)") == *"waiting for input"* ]]; }
e2e_until waits || e2e_fail "the PULL does not wait in the console"
console=$(console_title)
read -r _ input_x input_y input_w input_h < <(
  awk -F '\t' -v window="$console" \
    '$1 == "tovalin-geometry" && $2 == window && $3 == "entry_field" { line = $2 " " $4 " " $5 " " $6 " " $7 } END { print line }' \
    "$e2e_tmp/stderr")
[ -n "${input_x:-}" ] || e2e_fail "no input line in the new console"
e2e_click_at "$console" $((input_x + input_w / 2)) $((input_y + input_h / 2))
e2e_xdotool type "42"
e2e_xdotool key Return
e2e_expect_display 42
e2e_close
