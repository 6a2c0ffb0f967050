#!/usr/bin/env bash
# The Set key switches the key set from the window, without a restart: under
# a window manager the title comes to name the set, the P1 key shows the
# set's label (its pixels change, and come back with the default set) and
# runs the set's macro.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# key_picture LABEL: a digest of the pixels of the key that was so labelled
# when the window appeared.
key_picture() {
  local place
  place=$(e2e_control push_button "$1")
  [ -n "$place" ] || e2e_fail "no key labelled '$1'"
  set -- $place
  import -window "$1" -crop "$4x$5+$2+$3" rgb:- | md5sum
}
title_is() { [ "$(e2e_property _NET_WM_NAME)" = "\"$1\"" ]; }
key_is_not() { [ "$(key_picture P1)" != "$1" ]; }
key_is() { [ "$(key_picture P1)" = "$1" ]; }

e2e_start_wm
mkdir -p "$e2e_tmp/run/sets"
cp -r "$e2e_root/macros/sets/scientific" "$e2e_tmp/run/sets/"
e2e_start tovalin4 "$e2e_root"/macros/*.CAL
title_is tovalin4 || e2e_fail "the title is $(e2e_property _NET_WM_NAME) at start"
default_key=$(key_picture P1)

e2e_click Set
e2e_until title_is "tovalin4 (scientific)" || e2e_fail "after Set the title is $(e2e_property _NET_WM_NAME)"
e2e_until key_is_not "$default_key" || e2e_fail "after Set the P1 key looks as before"
e2e_click 1
e2e_click P1
e2e_expect_display 0.841470985

e2e_click Set
e2e_until title_is tovalin4 || e2e_fail "back in the default set the title is $(e2e_property _NET_WM_NAME)"
e2e_until key_is "$default_key" || e2e_fail "back in the default set the P1 key does not look as at start"
e2e_click C
e2e_click 4
e2e_click P1
e2e_expect_display 2
e2e_close
