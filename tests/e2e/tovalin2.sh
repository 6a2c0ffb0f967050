#!/usr/bin/env bash
# tovalin2 on a real X server: a program key runs PROGRAM1.TVL through the
# REXX interpreter inside the window procedure (2 P1 10 Enter is 2 to the
# power 10).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start tovalin2 "$e2e_root"/macros/PROGRAM1.TVL "$e2e_root"/macros/PROGRAM2.TVL

for key in 2 P1 1 0 Enter; do e2e_click "$key"; done
e2e_expect_display 1024
e2e_xdotool key End
e2e_screenshot tovalin2

e2e_close
