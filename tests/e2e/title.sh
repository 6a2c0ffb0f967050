#!/usr/bin/env bash
# Under a window manager (openbox) each keypad's title is its program's name,
# as the window manager reads it (the EWMH name and the old one) and as the
# window class the desktop entries name; tovalin6's console keeps its own.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_wm
for program in tovalin tovalin2 tovalin4 tovalin6; do
  e2e_start "$program" "$e2e_root"/macros/*
  for property in _NET_WM_NAME WM_NAME; do
    shown=$(e2e_property "$property")
    [ "$shown" = "\"$program\"" ] || e2e_fail "$program: $property is $shown"
  done
  class=$(e2e_property WM_CLASS)
  entry=$(sed -n 's/^StartupWMClass=//p' "$e2e_root/desktop/org.tovalin.$program.desktop")
  [ "$class" = "\"$entry\", \"${entry^}\"" ] || e2e_fail "$program: WM_CLASS is $class, the desktop entry says $entry"
  if [ "$program" = tovalin6 ]; then
    console=$(e2e_control text_view | cut -d ' ' -f 1)
    [[ $(e2e_property WM_NAME "$console") == *"Tovalin console"* ]] || e2e_fail "the console's title is $(e2e_property WM_NAME "$console")"
  fi
  e2e_close
done
