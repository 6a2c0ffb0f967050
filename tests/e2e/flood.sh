#!/usr/bin/env bash
# tovalin6 under a macro that writes to the console without end, with a real
# window manager: the console keeps up (its title follows the run), H (its
# key or the h key) halts the run within half a second, and the window
# manager's close of the keypad ends the program within a second, while the
# macro still writes.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The deadlines are the user's; a slower machine may stretch them.
scale=${TOVALIN_E2E_TIME_SCALE:-1}
halt_deadline_ms=$((500 * scale))
close_deadline_ms=$((1000 * scale))

e2e_start_wm

mkdir -p "$e2e_tmp/macros"
cp "$e2e_root"/macros/*.CAL "$e2e_tmp/macros/"
printf '/* Writes without end. */\ndo forever; say "line"; end\n' >"$e2e_tmp/macros/PROGRAM1.CAL"
e2e_start tovalin6 "$e2e_tmp"/macros/*.CAL
read -r console _ < <(e2e_control text_view)
[ -n "${console:-}" ] || e2e_fail "no console window"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
console_title() { e2e_property WM_NAME "$console"; }
running() { [[ $(console_title) == *"run on thread"* ]]; }
not_running() { ! running; }

# e2e_within MS WHAT COMMAND...: COMMAND succeeds within MS milliseconds.
e2e_within() {
  local limit=$1 what=$2 start
  shift 2
  start=$(now_ms)
  until "$@"; do
    [ $(($(now_ms) - start)) -le "$limit" ] || e2e_fail "$what took more than $limit ms"
    sleep 0.02
  done
}

# The flood starts, and the console's title, set by the same loop that takes
# the flood, shows it.
e2e_click P1
e2e_until running || e2e_fail "the flood did not start"
e2e_click H
e2e_within "$halt_deadline_ms" "halting the flood" not_running
e2e_expect_display Error

# From the keyboard too: the click on P1 gave the keypad the keys.
e2e_click P1
e2e_until running || e2e_fail "the flood did not start again"
e2e_xdotool key h
e2e_within "$halt_deadline_ms" "halting the flood with the h key" not_running

e2e_click P1
e2e_until running || e2e_fail "the second flood did not start"
"$e2e_tmp/wm_close" "$e2e_window"
e2e_within "$close_deadline_ms" "closing during the flood" eval '! e2e_running'
status=0
wait "$e2e_pid" || status=$?
e2e_pid=
[ "$status" -eq 0 ] || e2e_fail "tovalin6 ended with status $status"
