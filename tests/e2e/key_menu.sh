#!/usr/bin/env bash
# The key's menu on a real X server: an edit breaks PLUS.CAL, Shift and a
# right click on "+" opens the menu, the keyboard picks "Revert to the
# previous version", and "+" adds again with the text put back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The editor adds one to the second operand, so PLUS.CAL's examples fail.
cat >"$e2e_tmp/editor" <<'EDITOR'
#!/bin/sh
for f; do :; done
sed -i 's/^parse arg a, b$/parse arg a, b\nb = b + 1/' "$f"
EDITOR
chmod 755 "$e2e_tmp/editor"
TOVALIN_EDITOR=$e2e_tmp/editor e2e_start tovalin4 "$e2e_root"/macros/*.CAL
log="$e2e_state/tovalin/tovalin4.log"

e2e_click + 3
checked() { grep -q 'PLUS.CAL: failed' "$log" 2>/dev/null; }
e2e_until checked || e2e_fail "the edit's examples did not fail: $(cat "$log" 2>/dev/null)"
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 6

windows_before=$(xwininfo -root -children 2>/dev/null | grep -c '^ *0x')
set -- $(e2e_control push_button +)
e2e_xdotool mousemove --window "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2)) keydown shift click 3 keyup shift
menu_shown() { [ "$(xwininfo -root -children 2>/dev/null | grep -c '^ *0x')" -gt "$windows_before" ]; }
e2e_until menu_shown || e2e_fail "Shift and a right click on + shows no menu"
e2e_xdotool key Down Down Return
reverted() { grep -q 'PLUS.CAL is back at its previous version' "$log" 2>/dev/null; }
e2e_until reverted || e2e_fail "the menu did not revert PLUS.CAL: $(cat "$log" 2>/dev/null)"
cmp -s "$e2e_tmp/run/PLUS.CAL" "$e2e_root/macros/PLUS.CAL" || e2e_fail "PLUS.CAL is not the text before the edit"

for key in C 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 5
e2e_close
