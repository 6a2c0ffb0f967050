#!/usr/bin/env bash
# A calculator started without a usable display says so in one line on
# standard error and ends with a failure status.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# check_refusal "DESCRIPTION" EXPECTED-TEXT ENV-ARGS...
check_refusal() {
  local what=$1 expected=$2 status=0
  shift 2
  (cd "$e2e_tmp" && timeout 10 env "$@" "$e2e_build/tovalin") >"$e2e_tmp/out" 2>"$e2e_tmp/err" || status=$?
  [ "$status" -ne 0 ] || e2e_fail "$what: exit status 0"
  [ "$status" -ne 124 ] || e2e_fail "$what: still running after 10 s"
  [ ! -s "$e2e_tmp/out" ] || e2e_fail "$what: wrote to standard output"
  [ "$(wc -l <"$e2e_tmp/err")" -eq 1 ] || e2e_fail "$what: not one line: $(cat "$e2e_tmp/err")"
  grep -qF -- "$expected" "$e2e_tmp/err" || e2e_fail "$what: said '$(cat "$e2e_tmp/err")'"
}

[ -x "$e2e_build/tovalin" ] || e2e_fail "no program $e2e_build/tovalin"
check_refusal "DISPLAY unset" "tovalin: cannot open a display (DISPLAY is not set)" -u DISPLAY
check_refusal "no X server there" "tovalin: cannot open display ':4711'" DISPLAY=:4711
