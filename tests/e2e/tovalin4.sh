#!/usr/bin/env bash
# tovalin4 on a real X server: its coloured keypad, a sum that the macro
# runner thread computes with PLUS.CAL while the window waits for it, and a
# right click that has the editor (here a script) rewrite PLUS.CAL, after
# which "+" runs the new macro. Both threads wake the window's message loop
# when they are done.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$e2e_tmp/editor" <<'SCRIPT'
#!/bin/sh
printf '/* edited */\nreturn 42\n' >"$1"
SCRIPT
chmod +x "$e2e_tmp/editor"
export TOVALIN_EDITOR="$e2e_tmp/editor"

e2e_start tovalin4 "$e2e_root"/macros/*.CAL

e2e_expect_display 0
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 5
e2e_xdotool key End
e2e_screenshot tovalin4

e2e_click + 3
e2e_click_until C 0  # keys are refused until the edit has ended
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 42

e2e_close
