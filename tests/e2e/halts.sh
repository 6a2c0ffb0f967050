#!/usr/bin/env bash
# Halting on a real X server. tovalin4: a number check that never ends (P
# with 12 loops in this DATATYPE.CAL) holds the keys until Escape halts it;
# the precision stays 9 and 2 + 3 = works. tovalin6: a macro waiting in PULL
# for a console line is halted by H, and 2 + 3 = works.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

macros="$e2e_tmp/macros"
mkdir -p "$macros"
cp "$e2e_root"/macros/*.CAL "$macros/"
printf "parse arg text\nif text = 12 then do forever; nop; end\nreturn datatype(text, 'W')\n" >"$macros/DATATYPE.CAL"
printf "return CalcPrecision()\n" >"$macros/PROGRAM2.CAL"
printf "pull line\nreturn 7\n" >"$macros/PROGRAM1.CAL"

e2e_start tovalin4 "$macros"/*.CAL
for key in 1 2 P; do e2e_click "$key"; done
e2e_click 3  # held back behind the check, dropped by the halt
e2e_xdotool key --window "$e2e_window" Escape
e2e_expect_display 12
e2e_click C
e2e_click P2
e2e_expect_display 9
for key in C 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 5
e2e_close
grep -q 'cannot be halted' "$e2e_tmp/stderr" && e2e_fail "the check was said to be unhaltable"

e2e_start tovalin6 "$macros"/*.CAL
read -r console _ < <(e2e_control text_view)
[ -n "${console:-}" ] || e2e_fail "no console window"
console_waits() { [[ $(e2e_property WM_NAME "$console") == *"waiting for input"* ]]; }
e2e_click P1
e2e_until console_waits || e2e_fail "the macro did not wait for input"
e2e_click H
e2e_expect_display Error
for key in C 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 5
e2e_close
