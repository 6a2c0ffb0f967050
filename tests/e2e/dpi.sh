#!/usr/bin/env bash
# The keypad and the console grow with the screen's resolution: at 96 DPI
# (and at Xvfb's own 100) they are as they always were; at 192 DPI, set by
# the desktop (the X resource Xft.dpi, as xrdb loads it) or by the X server
# itself (Xvfb -dpi 192), or asked for with TOVALIN_SCALE=2, they are twice
# as large and keep their proportions. The sizes are the X server's.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A window manager also keeps the server from resetting, which would drop
# the resources, once the last client has gone.
e2e_start_wm

# size PROGRAM [WINDOW-KIND]: "WIDTH HEIGHT" of the keypad (or of the window
# holding the first control of that kind: text_view for the console).
size() {
  e2e_start "$1" "$e2e_root"/macros/*.CAL
  local window=$e2e_window
  [ -z "${2:-}" ] || window=$(e2e_control "$2" | cut -d ' ' -f 1)
  xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'
  e2e_close
}

resources() { printf '%s\n' "$@" | xrdb -nocpp -load -; }

# twice A B: B is twice A within a few pixels of font rounding, and has the
# same proportions within 5 per cent.
twice() {
  local what=$1
  set -- $2 $3
  awk -v w1="$1" -v h1="$2" -v w2="$3" -v h2="$4" 'BEGIN {
    ok = w2 >= 1.8 * w1 && w2 <= 2.2 * w1 && h2 >= 1.8 * h1 && h2 <= 2.2 * h1
    ratio = (w2 / h2) / (w1 / h1)
    exit !(ok && ratio > 0.95 && ratio < 1.05) }' ||
    e2e_fail "$what: $3 x $4 is not twice $1 x $2"
}

resources ''
xvfb_own=$(size tovalin4)
resources 'Xft.dpi: 96'
at96=$(size tovalin4)
[ "$at96" = "$xvfb_own" ] || e2e_fail "at 96 DPI the keypad is $at96, at the server's 100 DPI $xvfb_own"
console96=$(size tovalin6 text_view)

resources 'Xft.dpi: 192'
at192=$(size tovalin4)
twice "Xft.dpi 192" "$at96" "$at192"
# Without a place planned (TOVALIN_STATE=off): on this small screen the
# console would otherwise be made narrower to stand beside the keypad.
twice "the console at Xft.dpi 192" "$console96" "$(TOVALIN_STATE=off size tovalin6 text_view)"

resources 'Xft.dpi: 96'
scaled=$(TOVALIN_SCALE=2 size tovalin4)
[ "$scaled" = "$at192" ] || e2e_fail "TOVALIN_SCALE=2 gives $scaled, Xft.dpi 192 $at192"
bad=$(TOVALIN_SCALE=huge size tovalin4)
[ "$bad" = "$at96" ] || e2e_fail "TOVALIN_SCALE=huge gives $bad"
grep -q "TOVALIN_SCALE 'huge' is not a scale factor" "$e2e_tmp/stderr" || e2e_fail "no word about TOVALIN_SCALE=huge"

# A server of its own at 192 DPI, without resources.
fifo="$e2e_tmp/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 192 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; e2e_cleanup' EXIT
read -r number <"$fifo"
server192=$(DISPLAY=":$number" size tovalin4)
[ "$server192" = "$at192" ] || e2e_fail "on a 192 DPI server the keypad is $server192, at Xft.dpi 192 $at192"
