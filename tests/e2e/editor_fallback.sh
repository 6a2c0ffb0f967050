#!/usr/bin/env bash
# An editor that cannot start, on a real X server: the calculator says so at
# once (the display's tooltip, shown when the pointer rests on the display,
# and the log), and the desktop's editor edits the file instead. Here the
# desktop's editors are stand-ins first on PATH: xdg-open, or sensible-editor
# where a terminal emulator is installed; each writes a new PLUS.CAL.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$e2e_tmp/bin"
for editor in xdg-open sensible-editor; do
  printf '#!/bin/sh\nfor f; do :; done\nprintf "return 99\\n" >"$f"\n' >"$e2e_tmp/bin/$editor"
  chmod 755 "$e2e_tmp/bin/$editor"
done
PATH=$e2e_tmp/bin:$PATH TOVALIN_EDITOR=/nonexistent/editor e2e_start tovalin4 "$e2e_root"/macros/*.CAL
log="$e2e_state/tovalin/tovalin4.log"

windows_before=$(xwininfo -root -children 2>/dev/null | grep -c '^ *0x')
e2e_click + 3
said() { grep -q 'cannot start the editor (TOVALIN_EDITOR): /nonexistent/editor: .*; opening PLUS.CAL with' "$log"; }
e2e_until said || e2e_fail "the log does not say the editor cannot start: $(cat "$log")"

# The pointer rests on the display: its tooltip, a window of its own, shows.
read -r window x y w h < <(awk -F '\t' -v window="$e2e_window" \
  '$1 == "tovalin-geometry" && $2 == window && $3 == "entry_field" { print $2, $4, $5, $6, $7; exit }' "$e2e_tmp/stderr")
e2e_xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2))
tooltip_shown() { [ "$(xwininfo -root -children 2>/dev/null | grep -c '^ *0x')" -gt "$windows_before" ]; }
e2e_until tooltip_shown || e2e_fail "no tooltip shows on the display"

# The stand-in's edit is what "+" runs now.
for key in 2 + 3 =; do e2e_click "$key"; done
e2e_expect_display 99
e2e_close
