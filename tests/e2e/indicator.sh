#!/usr/bin/env bash
# What the keypad shows of its settings and of the user's locale, on a real
# X server: after 1 8 P the corner of the display changes (the precision in
# force is shown there), is the same after a restart that kept precision 18,
# and is never copied with the number; under a German locale 1 / 4 = shows
# 0,25, the decimal key reads ',' and a copy of the display holds 0,25.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# corner: a digest of the upper left quarter of the display, where the note is.
corner() {
  local window x y w h
  read -r window x y w h < <(e2e_control entry_field)
  import -window "$window" -crop "$((w / 4))x$((h / 2))+$((x + 2))+$((y + 2))" rgb:- 2>/dev/null | md5sum
}

e2e_start tovalin4 "$e2e_root"/macros/*.CAL
at9=$(corner)
for key in 1 8 P; do e2e_click "$key"; done
e2e_expect_display 0  # P takes the number; a copy holds the number alone, never the note
changed() { [ "$(corner)" != "$at9" ]; }
e2e_until changed || e2e_fail "the display's corner shows no change of the precision"
at18=$(corner)
e2e_screenshot indicator
e2e_close
grep -qxF 'precision 18' "$e2e_state/tovalin/tovalin4.state" || e2e_fail "precision 18 was not kept"

e2e_restart tovalin4 "$e2e_root"/macros/*.CAL
same() { [ "$(corner)" = "$at18" ]; }
e2e_until same || e2e_fail "after the restart the corner does not show precision 18 as before"
e2e_close

# A German locale: the decimal comma, whether or not the locale is generated
# on this machine.
e2e_env=(LC_ALL=de_DE.UTF-8)
e2e_start tovalin4 "$e2e_root"/macros/*.CAL
e2e_env=()
[ -n "$(e2e_control push_button ,)" ] || e2e_fail "the decimal key does not read ','"
for key in 1 / 4 =; do e2e_click "$key"; done
e2e_expect_display 0,25
# Both ',' and '.' typed enter the decimal point.
e2e_xdotool key Escape 1 comma 5 plus 1 period 5 equal
e2e_expect_display 3  # one rule for the zeros: 1,5 + 1,5 is 3
e2e_close
