#!/usr/bin/env bash
# ./dev package: a Debian package whose last output line is its path, whose
# files are those of an install under /usr (the commands links to the
# launcher, the programs in the library folder), whose Depends name the
# packages of every shared library the programs need, on which lintian finds no error, and which
# installs into a throw-away root and leaves nothing behind when removed.
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'fail "failed at line $LINENO: $BASH_COMMAND"' ERR
fail() { printf 'package test: %s\n' "$*" >&2; exit 1; }

# As the README shows it, from the project folder.
(cd "$root" && ./dev package) >"$tmp/out" 2>"$tmp/err" || { cat "$tmp/err" >&2; fail "./dev package failed"; }
deb=$(tail -n 1 "$tmp/out")
[ -f "$deb" ] || fail "the last line '$deb' names no file"
[[ $deb == *.deb ]] || fail "$deb is no .deb"

# --- the files ---------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ path = $6; sub(/^\./, "", path); line = substr($1, 1, 1) " " path; if ($8 != "") line = line " " $8; print line }' >"$tmp/files"
has() {  # KIND PATH [LINK-TARGET]
  grep -qxF -- "$*" "$tmp/files" || fail "the package lacks $* (it has: $(tr '\n' ' ' <"$tmp/files"))"
}
grep -v ' /usr/' "$tmp/files" | grep -v ' /usr/$' >&2 && fail "files outside /usr"
has - /usr/libexec/tovalin/launch
for p in tovalin tovalin2 tovalin4 tovalin6; do
  [ -x "$root/build/$p" ] || continue
  has l "/usr/bin/$p" ../libexec/tovalin/launch
  has - "/usr/libexec/tovalin/$p"
  has - "/usr/share/applications/org.tovalin.$p.desktop"
  has - "/usr/share/metainfo/org.tovalin.$p.metainfo.xml"
  has - "/usr/share/man/man1/$p.1.gz"
done
for f in "$root"/macros/* "$root"/macros/sets/*/*; do
  if [ -f "$f" ]; then has - "/usr/share/tovalin/macros/${f#"$root"/macros/}"; fi
done
has - /usr/share/icons/hicolor/scalable/apps/tovalin.svg
has - /usr/share/icons/hicolor/48x48/apps/tovalin.png
has - /usr/share/doc/tovalin/copyright
has - /usr/share/doc/tovalin/changelog.gz

# --- Depends: every shared library a packaged program needs, found by the
# dynamic linker here, belongs to a package that Depends names; the package
# uses Debian's Regina and FLTK rather than copies of its own.
depends=$(dpkg-deb -f "$deb" Depends)
# A terminal editor needs a terminal emulator to start from the desktop.
[[ $(dpkg-deb -f "$deb" Recommends) == *x-terminal-emulator* ]] || fail "Recommends names no terminal emulator"
names=" $(printf '%s\n' "$depends" | tr ',' '\n' | awk '{ print $1 }' | tr '\n' ' ')"
for lib in libc6 libx11-6 libregina3 libfltk1.3; do [[ $names == *" $lib "* ]] || fail "Depends lacks $lib: $depends"; done
dpkg-deb -x "$deb" "$tmp/unpacked"
# The licence: MIT (Debian's name for it is Expat), as the source tree's LICENSE says.
grep -qxF 'License: Expat' "$tmp/unpacked/usr/share/doc/tovalin/copyright" || fail "the copyright file names no MIT (Expat) licence"
grep -qxF 'Copyright (c) 2026 The Tovalin developers' "$root/LICENSE" || fail "LICENSE lacks its copyright line"
ldconfig -p >"$tmp/ldconfig"
for program in "$tmp"/unpacked/usr/libexec/tovalin/*; do
  [ "$(head -c 4 "$program" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v so="$soname" '$1 == so && /x86-64/ { print $NF; exit }' "$tmp/ldconfig")
    [ -n "$path" ] || fail "${program##*/} needs $soname, which the dynamic linker does not find"
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) ||
      fail "no package holds $path"
    owner=${owner%%:*}
    [[ $names == *" $owner "* ]] || fail "${program##*/} needs $soname from $owner, which Depends lacks: $depends"
  done
done

# --- lintian -----------------------------------------------------------------
lintian --fail-on error "$deb" >"$tmp/lintian" 2>&1 || { cat "$tmp/lintian" >&2; fail "lintian found errors"; }

# --- installed into a throw-away root, and removed ------------------------------
# dpkg needs root to give the files their owner; without it the file list
# above is the check.
if [ "$(id -u)" -eq 0 ]; then
  top=$tmp/root
  mkdir -p "$top"/var/lib/dpkg/{info,updates,triggers}
  touch "$top"/var/lib/dpkg/{status,available}
  # The libraries are not in that root: their presence is apt's concern.
  dpkg --root="$top" --force-depends --force-script-chrootless -i "$deb" >"$tmp/dpkg" 2>&1 ||
    { cat "$tmp/dpkg" >&2; fail "dpkg -i failed"; }
  [ "$(readlink -f "$top/usr/bin/tovalin4")" = "$top/usr/libexec/tovalin/launch" ] || fail "tovalin4 does not lead to the launcher"
  out=$(env -i PATH="$PATH" HOME="$tmp/home" "$top/usr/bin/tovalin4" --version 2>&1) || fail "tovalin4 --version: $out"
  [[ $out == "tovalin4 "[0-9]* ]] || fail "tovalin4 --version says: $out"
  dpkg --root="$top" --force-script-chrootless --purge tovalin >"$tmp/dpkg" 2>&1 ||
    { cat "$tmp/dpkg" >&2; fail "dpkg --purge failed"; }
  left=$(cd "$top" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
  [ -z "$left" ] || fail "left behind after removal: $left"
else
  printf 'package test: not root; the package was not installed into a throw-away root\n' >&2
fi

printf 'package test: %s checked\n' "$(basename "$deb")" >&2
