#!/usr/bin/env bash
# Backspace, Delete and the keypad's Delete typed into the keypad on a real X
# server with a window manager: each takes back the last character typed,
# with what it set, in a macro calculator and in a pocket one.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_wm

# keys KEY...: typed into the keypad; then the display should read $expected.
typed() {
  local expected=$1
  shift
  e2e_focus_keypad
  e2e_xdotool key --delay 30 "$@"
  e2e_expect_display "$expected"
}

e2e_start tovalin4 "$e2e_root"/macros/*.CAL
typed 1.5 1 period 5
typed 1. BackSpace BackSpace period      # the '.' may come again
typed 1.2E 2 e
typed 1.2E BackSpace e                   # and so may the 'E'
typed 0 Delete Delete Delete Delete Delete
typed 7 7 KP_Delete 7
typed 10 plus 3 BackSpace 4 equal BackSpace 1 0
e2e_close

e2e_pid=
rm -rf "$e2e_tmp/run"
e2e_start tovalin
typed 12 1 2 3 BackSpace
typed 5 Escape 5 plus 3 BackSpace          # back to the number before it
typed 9 4 Return
e2e_close
