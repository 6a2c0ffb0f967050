#!/usr/bin/env bash
# The busy pointer on a real X server under openbox: over tovalin4's keypad
# the pointer changes while a run has lasted a while and while a macro edit
# is open, and is the usual pointer again when either ends. The pointer is
# read back from the server (XFixes); the desktop's watch is often animated,
# so the test knows it only as "not the usual pointer".
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cc -o "$e2e_tmp/cursor" "$e2e_root/tests/e2e/cursor.c" -lXfixes -lX11 || e2e_fail "cannot build cursor"
e2e_start_wm

mkdir -p "$e2e_tmp/files"
cp "$e2e_root"/macros/*.CAL "$e2e_tmp/files/"
printf '/* waits for the test */\ndo until stream("go", "c", "query exists") <> ""\nend\nreturn 7\n' \
  >"$e2e_tmp/files/PLUS.CAL"
cat >"$e2e_tmp/editor" <<'SCRIPT'
#!/bin/sh
while [ ! -e release ]; do sleep 0.05; done
SCRIPT
chmod +x "$e2e_tmp/editor"
export TOVALIN_EDITOR="$e2e_tmp/editor"
e2e_start tovalin4 "$e2e_tmp"/files/*.CAL

e2e_click 4
usual=$("$e2e_tmp/cursor")
[ -n "$usual" ] || e2e_fail "cannot read the pointer"
shows_usual() { [ "$("$e2e_tmp/cursor")" = "$usual" ]; }
shows_busy() { ! shows_usual; }

e2e_click +
e2e_click 1
e2e_click =
e2e_until shows_busy || e2e_fail "no watch while the run lasts: $("$e2e_tmp/cursor")"
touch "$e2e_tmp/run/go"
e2e_until shows_usual || e2e_fail "the watch stays after the run: $("$e2e_tmp/cursor")"

e2e_click + 3
e2e_until shows_busy || e2e_fail "no watch while the edit is open"
touch "$e2e_tmp/run/release"
e2e_until shows_usual || e2e_fail "the watch stays after the edit"
e2e_expect_display 7
e2e_close
