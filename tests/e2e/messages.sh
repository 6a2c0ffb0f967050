#!/usr/bin/env bash
# Messages in sight: started with standard error going to a file, as from the
# desktop, a program keeps every line of it in its log as well; tovalin6 also
# shows them in its console.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$e2e_tmp/macros"
cp "$e2e_root"/macros/*.CAL "$e2e_tmp/macros/"
printf 'return (\n' >"$e2e_tmp/macros/MINUS.CAL"              # broken: said at start
printf "x = 1\nreturn 'abc' + 1\n" >"$e2e_tmp/macros/PLUS.CAL"  # fails when it runs

e2e_start tovalin4 "$e2e_tmp"/macros/*.CAL
log="$e2e_state/tovalin/tovalin4.log"  # the state folder e2e_start gave it
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display Error
e2e_close

[ -f "$log" ] || e2e_fail "no log at $log"
[[ $(head -n 1 "$log") == "--- tovalin4 started "* ]] || e2e_fail "the log does not start with its start line"
# Everything on standard error, in order, and nothing else.
diff <(tail -n +2 "$log") "$e2e_tmp/stderr" >/dev/null || e2e_fail "the log is not standard error: $(diff <(tail -n +2 "$log") "$e2e_tmp/stderr" | head -5)"
grep -q '^tovalin4: macro file MINUS.CAL ' "$log" || e2e_fail "the broken macro is not in the log"
grep -q '^Error 41 running "PLUS.CAL", line 2: ' "$log" || e2e_fail "the interpreter's error is not in the log"

# tovalin6: the same lines in its console too.
rm -rf "$e2e_tmp/run"
e2e_start tovalin6 "$e2e_tmp"/macros/*.CAL
read -r console output_x output_y output_w output_h < <(e2e_control text_view)
[ -n "${console:-}" ] || e2e_fail "no console window"
shown=
console_says() {
  shown=$(e2e_copy_text "$console" "$output_x" "$output_y" "$output_w" "$output_h")
  [[ $shown == *"macro file MINUS.CAL "* ]]
}
e2e_until console_says || e2e_fail "the console does not show the broken macro: $shown"
grep -q '^tovalin6: macro file MINUS.CAL ' "$e2e_state/tovalin/tovalin6.log" || e2e_fail "not in tovalin6's log"
e2e_close
