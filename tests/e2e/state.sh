#!/usr/bin/env bash
# tovalin4 keeps its registers, precision and form across a close by the
# window manager: the next start recalls the register, computes with the
# precision and shows the Scientific box as "Engineering".
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start tovalin4 "$e2e_root"/macros/*.CAL
for key in 1 2 MS 0 7 4 P Scientific; do e2e_click "$key"; done
e2e_click C  # held back until the store has run
e2e_expect_display 0
e2e_close
grep -qxF 'register 7 12' "$e2e_state/tovalin/tovalin4.state" || e2e_fail "the state file lacks register 7"

e2e_restart tovalin4
[ -n "$(e2e_control check_box Engineering)" ] || e2e_fail "the box does not show the kept form"
for key in MR 0 7; do e2e_click "$key"; done
e2e_expect_display 12
for key in 2 / 3 =; do e2e_click "$key"; done
e2e_expect_display 0.6667
e2e_close
