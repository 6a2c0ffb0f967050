#!/usr/bin/env bash
# Installs the built calculators under PREFIX with what a Linux desktop needs
# to offer them: the shipped macros, the launcher that starts a program in the
# user's macro folder, a desktop entry, AppStream metainfo and a man page per
# program, and the icon. ./dev install builds first, then calls this.
#
#   desktop/install.sh BUILD-DIR PREFIX
#
# DESTDIR, when set, is put in front of every path written (for packaging);
# the installed files still name PREFIX. Only the programs found built in
# BUILD-DIR are installed, each with its own entry, page and metainfo.
set -euo pipefail

fail() { printf 'install: %s\n' "$*" >&2; exit 1; }

[ $# -eq 2 ] || fail "usage: desktop/install.sh BUILD-DIR PREFIX"
build=$1 prefix=${2%/}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

# The prefix is written into the desktop entries and the man pages. Keeping to
# plain path characters spares both their quoting rules (a desktop entry
# treats " ` $ \ and % specially, roff a leading dot or backslash).
[[ $prefix == /* ]] || fail "PREFIX must be an absolute path, not '$prefix'"
[[ $prefix =~ ^[A-Za-z0-9/._+,:@~\ -]*$ ]] ||
  fail "PREFIX '$prefix' holds a character other than letters, digits, blanks and / . _ + , : @ ~ -"
[ -d "$build" ] || fail "no build directory $build"

programs=()
for p in tovalin tovalin2 tovalin4 tovalin6; do
  if [ -x "$build/$p" ]; then programs+=("$p"); fi
done
[ ${#programs[@]} -gt 0 ] || fail "no program is built in $build"

dest=${DESTDIR:-}$prefix
# sudo only where the user cannot write: the nearest folder that exists.
sudo=()
existing=$dest
while [ ! -e "$existing" ]; do existing=$(dirname "$existing"); done
if [ ! -w "$existing" ] && [ "$(id -u)" -ne 0 ]; then
  printf 'install: %s is not writable; using sudo\n' "$existing" >&2
  sudo=(sudo)
fi
put() { "${sudo[@]}" install -D -m "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A blank in the launcher's path needs quotes in Exec; nothing else can occur.
launch=$prefix/libexec/tovalin/launch
exec_path=$launch
if [[ $launch == *' '* ]]; then exec_path="\"$launch\""; fi

put 755 "$here/launch" "$dest/libexec/tovalin/launch"
for f in "$root"/macros/*; do
  if [ -f "$f" ]; then put 644 "$f" "$dest/share/tovalin/macros/${f##*/}"; fi
done

icons=$dest/share/icons/hicolor
put 644 "$here/tovalin.svg" "$icons/scalable/apps/tovalin.svg"
if command -v rsvg-convert >/dev/null; then
  rsvg-convert -w 48 -h 48 -o "$work/tovalin.png" "$here/tovalin.svg"
else
  convert -background none "$here/tovalin.svg" -resize 48x48 "png32:$work/tovalin.png"
fi
put 644 "$work/tovalin.png" "$icons/48x48/apps/tovalin.png"

for p in "${programs[@]}"; do
  id=org.tovalin.$p
  put 755 "$build/$p" "$dest/bin/$p"
  sed "s|@LAUNCH@|$exec_path|" "$here/$id.desktop" >"$work/$id.desktop"
  put 644 "$work/$id.desktop" "$dest/share/applications/$id.desktop"
  put 644 "$here/$id.metainfo.xml" "$dest/share/metainfo/$id.metainfo.xml"
  sed "s|@PREFIX@|$prefix|g" "$here/$p.1" >"$work/$p.1"
  put 644 "$work/$p.1" "$dest/share/man/man1/$p.1"
done

printf 'install: %s under %s\n' "${programs[*]}" "$dest" >&2
