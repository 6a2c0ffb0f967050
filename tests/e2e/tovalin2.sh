#!/usr/bin/env bash
# tovalin2 on a real X server: a program key runs PROGRAM1.TVL through the
# REXX interpreter inside the window procedure (2 P1 10 Enter is 2 to the
# power 10); a program that recurses without end fails alone.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start tovalin2 "$e2e_root"/macros/PROGRAM1.TVL "$e2e_root"/macros/PROGRAM2.TVL

for key in 2 P1 1 0 Enter; do e2e_click "$key"; done
e2e_expect_display 1024
e2e_xdotool key End
e2e_screenshot tovalin2

# A program that recurses without end is halted with one line naming it; the
# calculator goes on.
printf 'call f\nreturn 1\nf: call f\n' >"$e2e_tmp/run/PROGRAM2.TVL"
for key in C 2 P2 3 Enter; do e2e_click "$key"; done
e2e_until grep -q 'tovalin2: PROGRAM2.TVL recursed too deeply and was halted; the run failed' "$e2e_tmp/stderr" ||
  e2e_fail "no line names the recursing program"
e2e_running || e2e_fail "tovalin2 ended"
for key in C 2 + 3 Enter; do e2e_click "$key"; done
e2e_expect_display 5

e2e_close
