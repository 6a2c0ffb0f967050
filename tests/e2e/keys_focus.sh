#!/usr/bin/env bash
# The display never keeps the keyboard, and Tab moves a focus ring over the
# keys, as a person finds them on a real X server: a click into the display
# (which may select its number) and 77 typed shows 77; Escape and +1= work;
# Ctrl+C copies the number. Tab rings a key (its pixels change), Space and
# Enter press it, Shift+Tab goes back, and Escape still halts a macro.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$e2e_tmp/files"
cp "$e2e_root"/macros/*.CAL "$e2e_tmp/files/"
printf '/* loops */\ndo forever; nop; end\n' >"$e2e_tmp/files/PROGRAM1.CAL"
e2e_start tovalin4 "$e2e_tmp"/files/*.CAL

# pixels WINDOW X Y W H: a digest of what that part of the window shows.
pixels() { import -window "$1" -crop "$4x$5+$2+$3" rgb:- 2>/dev/null | md5sum; }
click_display() {
  set -- $(e2e_control entry_field)
  e2e_click_at "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2))
}

click_display
e2e_xdotool type 77
e2e_expect_display 77
click_display
e2e_xdotool key Escape 2 plus 1 equal
e2e_expect_display 3
printf 'no copy yet' | xclip -i -selection clipboard >/dev/null 2>&1 || true
click_display
e2e_xdotool key ctrl+c
copied() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = 3 ]; }
e2e_until copied || e2e_fail "Ctrl+C after a click into the display copied no 3"

# The first Tab stop is the Scientific box, the next keys follow in the
# keypad's order; the ring shows on the key that has it.
e2e_click C
e2e_expect_display 0
read -r window x y w h < <(e2e_control push_button 9)
before=$(pixels "$window" "$x" "$y" "$w" "$h")
ringed() { [ "$(pixels "$window" "$x" "$y" "$w" "$h")" != "$before" ]; }
for _ in 1 2 3; do e2e_xdotool key Tab; done
e2e_until ringed || e2e_fail "Tab drew no focus ring on the key 9"
e2e_xdotool key space Return
e2e_expect_display 99
e2e_xdotool key shift+Tab
unringed() { [ "$(pixels "$window" "$x" "$y" "$w" "$h")" = "$before" ]; }
e2e_until unringed || e2e_fail "Shift+Tab left the ring on the key 9"
e2e_xdotool key Escape
e2e_expect_display 0

# Escape halts a macro that loops, whichever key has the ring.
e2e_xdotool key 7 F1
sleep 0.3
e2e_xdotool key Escape
e2e_expect_display Error
e2e_xdotool key Escape
e2e_expect_display 0
e2e_close
