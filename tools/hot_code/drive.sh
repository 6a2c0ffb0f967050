#!/usr/bin/env bash
# drive.sh BUILD-DIR PROGRAM PROFILE: runs PROGRAM from BUILD-DIR under
# callgrind on the X server in DISPLAY, uses it the way a user does (the
# keypad's keys clicked, a few typed, the window closed by its window
# manager's request), and leaves the profile in PROFILE. Before that it
# starts the program once on its own, into PROFILE.first: the first start
# on a display resolves the fonts and keeps them, and every later one reads
# what was kept. The keys a program does not have are passed over, so one
# use serves all four.
build=$(cd "${1:?usage: $0 BUILD-DIR PROGRAM PROFILE}" && pwd)
program=${2:?usage: $0 BUILD-DIR PROGRAM PROFILE}
profile=$(realpath -m -- "${3:?usage: $0 BUILD-DIR PROGRAM PROFILE}")
wrapped=$(mktemp -d)
export HOT_CODE_PROFILE XDG_CACHE_HOME=$wrapped/cache
cat >"$wrapped/$program" <<SCRIPT
#!/bin/sh
exec valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file="\$HOT_CODE_PROFILE" \
  --log-file="$wrapped/valgrind.log" "$build/$program" "\$@"
SCRIPT
chmod +x "$wrapped/$program"
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/lib.sh" "$wrapped"
trap 'e2e_cleanup; rm -rf "$wrapped"' EXIT

# Under callgrind a start takes seconds: a minute for each wait.
e2e_until_tenths=600

case $program in
  tovalin) files=() ;;
  tovalin2) files=("$e2e_root"/macros/PROGRAM1.TVL "$e2e_root"/macros/PROGRAM2.TVL) ;;
  *) files=("$e2e_root"/macros/*.CAL) ;;
esac
# close: the program ended by the window manager's request, and its profile there.
close() {
  e2e_close
  [ -s "$HOT_CODE_PROFILE" ] || e2e_fail "no profile of $program in $HOT_CODE_PROFILE"
}

HOT_CODE_PROFILE=$profile.first
e2e_start "$program" ${files[@]+"${files[@]}"}
close
HOT_CODE_PROFILE=$profile
e2e_start "$program" ${files[@]+"${files[@]}"}

# A key's answer is in before the next click: a click while a run is going
# on is refused, and would leave the path after it out of the profile.
click() {
  local key
  for key in "$@"; do
    [ -n "$(e2e_control push_button "$key")" ] || continue
    e2e_click "$key"
    sleep 0.4
  done
}
click C 1 2 + 3 4 = x 5 = - 6 = / 7 = C
click 1 . 5 x 4 = ** 2 = // 7 = % 3 = M+ MR M- MS MC C
click 2 P1 3 = C 2 P2 3 = C 2 P3 = C 2 P4 = C 2 0 P C
e2e_focus_keypad
e2e_xdotool type --delay 200 "12+3=9*8="
e2e_xdotool key Escape BackSpace
sleep 1

close
