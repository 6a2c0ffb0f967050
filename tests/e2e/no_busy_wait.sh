#!/usr/bin/env bash
# No busy waiting: while a macro runs, tovalin4's main thread sleeps until the
# runner answers. The run waits for the test; meanwhile the pointer crosses
# the keypad 300 times, one motion at a time, each waking the main thread's
# loop. What those wake-ups cost the main thread in CPU time (the scheduler's
# nanosecond account) must stay near what the same motions cost with no run
# pending: a watch for the answer on the processor after each wake-up (a
# quarter of a millisecond each) would add 75 ms. Two seconds of the pending
# run without input must cost the main thread next to nothing.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$e2e_tmp/files"
cp "$e2e_root"/macros/*.CAL "$e2e_tmp/files/"
cat >"$e2e_tmp/files/PLUS.CAL" <<'REXX'
/* waits for the test */
call lineout "started", "yes"
call stream "started", "c", "close"
do until stream("go", "c", "query exists") <> ""
end
return 7
REXX
e2e_start tovalin4 "$e2e_tmp"/files/*.CAL

# The main thread's time on the processor in nanoseconds; its id is the process's.
main_cpu_ns() { awk '{ print $1 }' "/proc/$e2e_pid/task/$e2e_pid/schedstat"; }

# 300 motions over the keypad, a few milliseconds apart, from one xdotool.
cross_keypad() {
  local moves=() i
  for i in $(seq 150); do
    moves+=(mousemove --window "$e2e_window" 20 20 sleep 0.004 mousemove --window "$e2e_window" 60 40 sleep 0.004)
  done
  e2e_xdotool "${moves[@]}"
}

# The motions' cost in CPU nanoseconds.
motions_cost() {
  local before
  before=$(main_cpu_ns)
  cross_keypad
  sleep 0.2  # the last motions reach the program
  echo $(($(main_cpu_ns) - before))
}

e2e_click 4
e2e_expect_display 4
idle=$(motions_cost)

e2e_click +
e2e_click 1
e2e_click =
e2e_until test -e "$e2e_tmp/run/started" || e2e_fail "the run did not start"
before=$(main_cpu_ns)
sleep 2
quiet=$(($(main_cpu_ns) - before))
pending=$(motions_cost)
touch "$e2e_tmp/run/go"
e2e_expect_display 7  # the run was pending all along

printf 'main thread CPU: 300 motions %d us idle, %d us with a run pending; 2 s of the pending run %d us\n' \
  $((idle / 1000)) $((pending / 1000)) $((quiet / 1000)) >&2
[ "$quiet" -lt 20000000 ] || e2e_fail "the main thread spent $((quiet / 1000)) us in 2 s of a pending run"
[ "$pending" -lt $((2 * idle + 20000000)) ] ||
  e2e_fail "300 motions cost the main thread $((pending / 1000)) us with a run pending, $((idle / 1000)) us without"
e2e_close
