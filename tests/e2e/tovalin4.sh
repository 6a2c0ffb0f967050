#!/usr/bin/env bash
# tovalin4 on a real X server: its coloured keypad, and a sum that the
# macro runner thread computes with PLUS.CAL while the window waits for it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start tovalin4 "$e2e_root"/macros/*.CAL

e2e_expect_display 0
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 5
e2e_xdotool key End
e2e_screenshot tovalin4

e2e_close
