#!/usr/bin/env bash
# ./dev install into a temporary prefix: the tree a desktop needs, desktop
# entries and metainfo that the desktop's own validators accept (when they are
# installed), man pages that render without warnings, the launcher behind the
# commands and desktop entries filling the user's macro folder on first use
# without touching a file of the user's, and (on the X server of DISPLAY,
# which ./dev test starts) the installed command computing with the user's
# macros when it is typed in another folder.
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'fail "failed at line $LINENO: $BASH_COMMAND"' ERR
fail() { printf 'install test: %s\n' "$*" >&2; exit 1; }

# A blank in the prefix: the desktop entries must quote the launcher's path.
prefix="$tmp/the prefix"
(cd "$root" && ./dev install "$prefix") >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; fail "./dev install failed"; }

# The project's version, as CMakeLists.txt gives it.
version=$(sed -n 's/^project(tovalin VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
programs=()
for p in tovalin tovalin2 tovalin4 tovalin6; do
  if [ -x "$root/build/$p" ]; then programs+=("$p"); fi
done
[ ${#programs[@]} -gt 0 ] || fail "no program is built"

# --- the tree: each file with its mode -------------------------------------
expect_file() {  # MODE PATH
  [ -f "$prefix/$2" ] || fail "missing $2"
  [ "$(stat -c %a "$prefix/$2")" = "$1" ] || fail "$2 has mode $(stat -c %a "$prefix/$2"), not $1"
}
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: ./dev test runs this on Xvfb"
expect_file 755 libexec/tovalin/launch
expect_file 644 share/icons/hicolor/scalable/apps/tovalin.svg
expect_file 644 share/icons/hicolor/48x48/apps/tovalin.png
[ "$(od -An -tu1 -N8 "$prefix/share/icons/hicolor/48x48/apps/tovalin.png" | tr -s ' ')" = " 137 80 78 71 13 10 26 10" ] ||
  fail "tovalin.png is not a PNG"
[ "$(od -An -tu4 --endian=big -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/tovalin.png" | tr -s ' ')" = " 48 48" ] ||
  fail "tovalin.png is not 48 x 48"
diff -r "$root/macros" "$prefix/share/tovalin/macros" >&2 || fail "the shipped macros differ from macros/"
for p in "${programs[@]}"; do
  # The program itself in the library folder; the command a link to the launcher.
  expect_file 755 "libexec/tovalin/$p"
  cmp -s "$root/build/$p" "$prefix/libexec/tovalin/$p" || fail "libexec/tovalin/$p is not the built program"
  [ "$(readlink "$prefix/bin/$p")" = ../libexec/tovalin/launch ] || fail "bin/$p is not a relative link to the launcher"
  expect_file 644 "share/applications/org.tovalin.$p.desktop"
  expect_file 644 "share/metainfo/org.tovalin.$p.metainfo.xml"
  # The licence and this version's release, as software centres show them.
  metainfo=$prefix/share/metainfo/org.tovalin.$p.metainfo.xml
  grep -qF '<project_license>MIT</project_license>' "$metainfo" || fail "$p's metainfo names no MIT licence"
  grep -qF "<release version=\"$version\"" "$metainfo" || fail "$p's metainfo has no release $version"
  expect_file 644 "share/man/man1/$p.1.gz"
  entry=$prefix/share/applications/org.tovalin.$p.desktop
  for line in "Exec=\"$prefix/bin/$p\"" Icon=tovalin Terminal=false \
              "Categories=Utility;Calculator;" "StartupWMClass=$p"; do
    grep -qxF -- "$line" "$entry" || fail "org.tovalin.$p.desktop lacks the line $line"
  done
done
if grep -lE '@[A-Z]+@' "$prefix"/share/applications/* "$prefix/libexec/tovalin/launch" >&2 ||
   zgrep -lE '@[A-Z]+@' "$prefix"/share/man/man1/* >&2; then
  fail "a placeholder was left in an installed file"
fi

# --- the desktop's validators and the man pages ------------------------------
if command -v desktop-file-validate >/dev/null; then
  for p in "${programs[@]}"; do
    out=$(desktop-file-validate "$prefix/share/applications/org.tovalin.$p.desktop" 2>&1) || true
    [ -z "$out" ] || fail "desktop-file-validate: $out"
  done
else
  printf 'install test: desktop-file-validate is not installed; entries not validated\n' >&2
fi
if command -v appstreamcli >/dev/null; then
  # The tree form validates every metainfo file and finds its desktop entry.
  appstreamcli validate-tree --no-net "$prefix" >"$tmp/as" 2>&1 || { cat "$tmp/as" >&2; fail "appstreamcli validate-tree"; }
else
  printf 'install test: appstreamcli is not installed; metainfo not validated\n' >&2
fi
if command -v man >/dev/null; then
  for p in "${programs[@]}"; do
    page=$prefix/share/man/man1/$p.1.gz
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$tmp/page") || fail "man -l $p.1 failed: $warnings"
    [ -z "$warnings" ] || fail "man -l $p.1: $warnings"
    for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "SEE ALSO"; do
      grep -qx "$heading" "$tmp/page" || fail "$p.1 has no section $heading"
    done
  done
  for p in tovalin4 tovalin6; do
    [ -f "$prefix/share/man/man1/$p.1.gz" ] || continue
    MANWIDTH=200 man -l "$prefix/share/man/man1/$p.1.gz" >"$tmp/page" 2>/dev/null
    for word in TOVALIN_EDITOR VISUAL EDITOR "$prefix/share/tovalin/macros" TOVALIN_STATE XDG_STATE_HOME \
        "$p.state.bad"; do
      grep -qF -- "$word" "$tmp/page" || fail "$p.1 does not name $word"
    done
  done
else
  printf 'install test: man is not installed; pages not rendered\n' >&2
fi

# --- DESTDIR: files are staged there but name the prefix ---------------------
DESTDIR=$tmp/stage cmake --install "$root/build" --prefix /opt/tv >/dev/null
grep -qxF "Exec=/opt/tv/bin/${programs[0]}" \
  "$tmp/stage/opt/tv/share/applications/org.tovalin.${programs[0]}.desktop" || fail "a DESTDIR install names the staging folder"
grep -qxF "macros='/opt/tv/share/tovalin/macros'" "$tmp/stage/opt/tv/libexec/tovalin/launch" ||
  fail "a DESTDIR install's launcher does not name the prefix's macros"
[ ! -e /opt/tv ] || [ -e "$tmp/stage/opt/tv/bin" ] || fail "a DESTDIR install wrote outside DESTDIR"

# A prefix that would need quoting in a desktop entry or roff is refused.
if cmake --install "$root/build" --prefix "$tmp/a\$b" >"$tmp/out" 2>&1; then fail "a prefix with \$ was taken"; fi
grep -q "must be an absolute path of letters" "$tmp/out" || fail "no reason for refusing a prefix: $(cat "$tmp/out")"

# --- the launcher ------------------------------------------------------------
# A stand-in for every program prints the folder it was started in, so the
# test needs no display. It is reached through the launcher's --bin option,
# the same one ./dev run uses for the build folder.
launch=$prefix/libexec/tovalin/launch
mkdir -p "$tmp/bin" "$tmp/outside"
printf '#!/bin/sh\npwd\n' >"$tmp/bin/tovalin4"
chmod 755 "$tmp/bin/tovalin4"

# launched ENV... : runs the launcher for tovalin4 with a clean environment.
launched() { env -i PATH="$PATH" "$@" "$launch" --bin "$tmp/bin" tovalin4; }
# filled ENV... : the installed tovalin4 fills the folder as it starts; its
# --check, which needs no display, does the same.
filled() { env -i PATH="$PATH" XDG_STATE_HOME="$tmp/state" "$@" "$launch" tovalin4 --check >/dev/null || true; }
# same_files SHIPPED FOLDER: the folder holds the shipped files (and the
# list of their hashes).
same_files() { diff -r -x .tovalin-shipped "$1" "$2" >&2 && [ -f "$2/.tovalin-shipped" ]; }

# Which folder: XDG_DATA_HOME counts only when absolute.
while IFS='|' read -r xdg folder; do
  if [ -n "$xdg" ]; then set -- XDG_DATA_HOME="$xdg"; else set --; fi
  started=$(launched HOME="$tmp/home" "$@")
  [ "$started" = "$folder" ] || fail "XDG_DATA_HOME='$xdg': started in $started, not $folder"
  filled HOME="$tmp/home" "$@"
  same_files "$prefix/share/tovalin/macros" "$folder" || fail "XDG_DATA_HOME='$xdg': the folder was not filled"
done <<EOF
|$tmp/home/.local/share/tovalin
$tmp/xdg|$tmp/xdg/tovalin
relative/data|$tmp/home/.local/share/tovalin
EOF

# The user's files stay theirs: an edited macro, a link (dangling or not) by
# a macro's name; a deleted macro comes back.
folder=$tmp/home/.local/share/tovalin
printf 'return "mine"\n' >"$folder/PLUS.CAL"
rm "$folder/MINUS.CAL"
ln -sfn "$tmp/outside/DIVIDE.CAL" "$folder/DIVIDE.CAL"
printf 'outside\n' >"$tmp/outside/POWER.CAL"
ln -sfn "$tmp/outside/POWER.CAL" "$folder/POWER.CAL"
filled HOME="$tmp/home"
[ "$(cat "$folder/PLUS.CAL")" = 'return "mine"' ] || fail "the user's PLUS.CAL was overwritten"
cmp -s "$prefix/share/tovalin/macros/MINUS.CAL" "$folder/MINUS.CAL" || fail "a deleted MINUS.CAL did not come back"
[ -L "$folder/DIVIDE.CAL" ] || fail "the user's link DIVIDE.CAL was replaced"
[ ! -e "$tmp/outside/DIVIDE.CAL" ] || fail "the copy wrote through a dangling link"
[ "$(cat "$tmp/outside/POWER.CAL")" = outside ] || fail "the copy wrote through a link"

# The key sets' folders by the same rules.
printf 'return "mine"\n' >"$folder/sets/scientific/PROGRAM1.CAL"
rm "$folder/sets/statistics/PROGRAM2.CAL"
filled HOME="$tmp/home"
[ "$(cat "$folder/sets/scientific/PROGRAM1.CAL")" = 'return "mine"' ] || fail "the user's set file was overwritten"
cmp -s "$prefix/share/tovalin/macros/sets/statistics/PROGRAM2.CAL" "$folder/sets/statistics/PROGRAM2.CAL" ||
  fail "a deleted set file did not come back"

# ./dev run's use: the source tree's macros into the same folder.
rm "$folder/MINUS.CAL"
env -i PATH="$PATH" HOME="$tmp/home" XDG_STATE_HOME="$tmp/state" "$root/desktop/launch" --macros "$root/macros" \
  --bin "$root/build" tovalin4 --check >/dev/null || true
cmp -s "$root/macros/MINUS.CAL" "$folder/MINUS.CAL" || fail "the source tree's launcher did not fill the folder"

# Without --bin the launcher, and the command, start the installed program
# itself, which has no display here and says so.
for start in launcher command; do
  if [ $start = launcher ]; then set -- "$launch" tovalin; else set -- "$prefix/bin/tovalin"; fi
  status=0
  env -i PATH="$PATH" HOME="$tmp/home" timeout 10 "$@" >/dev/null 2>"$tmp/err" || status=$?
  if [ $status -eq 0 ] || [ $status -eq 124 ] || ! grep -q 'cannot open a display' "$tmp/err"; then
    fail "the $start did not start the installed tovalin: status $status, $(cat "$tmp/err")"
  fi
done

# --help and --version: one short text, status 0, no window; nothing else is taken.
for p in "${programs[@]}"; do
  env -i PATH="$PATH" HOME="$tmp/home" "$prefix/bin/$p" --version >"$tmp/out" 2>&1 || fail "$p --version failed"
  [ "$(cat "$tmp/out")" = "$p $(sed -n 's/^project(tovalin VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ] ||
    fail "$p --version says: $(cat "$tmp/out")"
  env -i PATH="$PATH" HOME="$tmp/home" "$prefix/bin/$p" --help >"$tmp/out" 2>&1 || fail "$p --help failed"
  head -n 1 "$tmp/out" | grep -qxF "Usage: $p [--help | --version]" || fail "$p --help says: $(cat "$tmp/out")"
  grep -qF "$tmp/home/.local/share/tovalin" "$tmp/out" || fail "$p --help names no macro folder: $(cat "$tmp/out")"
  [ "$(wc -l <"$tmp/out")" -le 6 ] || fail "$p --help is not short: $(cat "$tmp/out")"
done

# Refusals, each with its status and a message.
refused() {  # STATUS ENV-ASSIGNMENTS-AND-COMMAND...
  local expected=$1 status=0
  shift
  env -i PATH="$PATH" HOME="$tmp/home" "$@" >/dev/null 2>"$tmp/err" || status=$?
  [ "$status" -eq "$expected" ] || fail "'$*': status $status, not $expected"
  [ -s "$tmp/err" ] || fail "'$*': no message"
}
printf 'not a folder\n' >"$tmp/file"
refused 2 "$launch" --bin "$tmp/bin" sh
refused 2 "$launch" --bin "$tmp/bin" ../bin/tovalin4
refused 2 "$launch"
refused 127 "$launch" --bin "$tmp/bin" tovalin2
refused 1 XDG_DATA_HOME="$tmp/file" "$launch" --bin "$tmp/bin" tovalin4
refused 2 "$prefix/bin/${programs[0]}" --verbose
refused 2 "$prefix/bin/${programs[0]}" --help --version

# Typed in a folder that holds no macros, the installed tovalin4 runs in the
# user's macro folder, fills it, and its keys compute with those macros.
if [[ " ${programs[*]} " == *" tovalin4 "* ]]; then
  env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$tmp/home2" XDG_STATE_HOME="$tmp/state" \
    bash "$root/tests/install/command.sh" "$prefix/bin" || fail "the installed tovalin4 did not use the user's macros"
  same_files "$prefix/share/tovalin/macros" "$tmp/home2/.local/share/tovalin" || fail "the command did not fill the macro folder"
fi

printf 'install test: %s installed and checked\n' "${programs[*]}" >&2
