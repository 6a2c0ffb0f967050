#!/usr/bin/env bash
# Every command README.md shows is run here as written, from the project
# folder, and its output compared where the README shows one. The commands
# come from the README itself (tests/readme/commands.py); the table below says
# how each is checked. A command in the README that the table lacks fails the
# test, and so does an entry whose command the README no longer shows.
#
# Runs on the X server of DISPLAY (./dev test starts one) with openbox as its
# window manager, with a HOME, XDG_DATA_HOME and XDG_STATE_HOME of its own.
set -Eeuo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tmp=$(mktemp -d)
wm=
cleanup() {
  [ -z "$wm" ] || { kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true; }
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { printf 'README test: %s\n' "$*" >&2; failed=1; }
[ -n "${DISPLAY:-}" ] || { printf 'README test: no DISPLAY: ./dev test runs this on Xvfb\n' >&2; exit 1; }

# How each command is checked: the command as the README shows it, a TAB, and
#   output            run as written: status 0 and, if the README shows an
#                     output, exactly that on standard output
#   window PROGRAM    run as written until PROGRAM's window appears, then
#                     closed through the window manager: status 0
#   installed         run as written with the commands of a ./dev install
#                     into a temporary prefix first on PATH: status 0
#   instead [window PROGRAM] COMMAND
#                     a form with placeholders: COMMAND, the shortest faithful
#                     filling-in, is run instead (on the screen, as above, or
#                     for status 0); $tmp is a folder of this test
#   figures           ./dev bench: run as written, in the background while the
#                     others run and with Google Benchmark's shortest
#                     measuring time (BENCHMARK_MIN_TIME), as the figures are
#                     not judged here: status 0, and its output is figures,
#                     "name: value" lines, among them each one the README's
#                     table of figures names
#   by FILE           FILE, another test of the suite, runs it as written from
#                     the project folder and checks what it does (the command
#                     must appear in FILE as written)
#   not run: REASON   a name or a form of a command rather than one to run,
#                     or one this suite must not run, and why
table=$(cat <<'TABLE'
./dev run tovalin4	window tovalin4
TOVALIN_EDITOR='gedit --wait' ./dev run tovalin4	window tovalin4
./dev run PROGRAM [DIR]	instead window tovalin2 ./dev run tovalin2 macros
./dev run	not run: the name of ./dev run PROGRAM [DIR], which is run
./dev keys PROGRAM KEY...	not run: the form of the key driver's examples, which are run
./dev keys tovalin4 2 + 3 =	output
./dev keys tovalin4 5 0 P 1 / 7 = x 7 =	output
./dev keys tovalin4 --check macros	output
./dev keys tovalin4 menu:+:Shipped 2 + 3 =	output
tovalin4 --revert PLUS.CAL	not run: it changes the user's own macro folder; tests/check/versions_test.cpp runs --revert in folders of its own
echo 'trace off' | ./dev keys tovalin6 'Trace Off' 2 + 3 =	output
./dev test	not run: this test is a part of it; CI runs it (.ci/run)
./dev fuzz [SECONDS]	instead ./dev fuzz 1
./dev stress [N]	instead ./dev stress 20
./dev screenshots [DIR]	instead ./dev screenshots "$tmp/screenshots"
./dev hot-code [FILE]	instead ./dev hot-code "$tmp/hot_code.ld"
./dev bench	figures
./dev bench --peers	not run: it installs other calculators into the system with apt before it measures them; ./dev bench, run above, is the same run without them
./dev bench [--peers]	not run: the form of ./dev bench and ./dev bench --peers
cmake -S . -B build && cmake --build build	output
./dev install [PREFIX]	instead ./dev install "$tmp/prefix"
cmake --install	not run: the tool ./dev install runs
tovalin4 --help	installed
tovalin4 --sets	installed
TOVALIN_SET=scientific ./dev keys tovalin4 1 sin	output
tovalin4 --version	installed
tovalin4 --tape	installed
./dev package	by tests/install/package.sh
apt install ./build/package/tovalin_1.0.0_amd64.deb	not run: it installs into the system; tests/install/package.sh installs the package into a throw-away root
TABLE
)

export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state tmp
mkdir -p "$HOME"

until_true() {  # SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
# openbox, once it has taken the screen. Xvfb starts afresh whenever its
# last client leaves, and turns away a client that connects just then: an
# openbox that was turned away is started again.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_settled() { wm_running || ! kill -0 "$wm" 2>/dev/null; }
for attempt in 1 2 3; do
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  wm=$!
  until_true 20 wm_settled || break
  wm_running && break
  wait "$wm" 2>/dev/null || true
  wm=
done
wm_running || { printf 'README test: openbox did not start: %s\n' "$(cat "$tmp/openbox.log")" >&2; exit 1; }

# run_window PROGRAM COMMAND: as the user would, until the window shows.
run_window() {
  local program=$1 command=$2 pid window= status=0
  # Each command starts from a state of its own, as a reader trying it would:
  # one command's precision or tape must not change what the next shows.
  (cd "$root" && XDG_STATE_HOME=$(mktemp -d -p "$tmp") exec bash -c "$command") >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  find_window() {
    window=$(xdotool search --onlyvisible --classname "^$program\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] || { kill -0 "$pid" 2>/dev/null || return 0; return 1; }
  }
  # The first run may build.
  until_true 600 find_window || true
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    fail "'$command' showed no $program window: $(tail -n 5 "$tmp/err")"
    return
  fi
  # Alt+F4 is openbox's own close. It reaches only a window that openbox
  # manages (it has given it a frame) and has made active: a key sent before
  # that would be lost by the test, not by the program, so both come first.
  managed() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
  active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
  until_true 20 managed || fail "'$command': openbox never took its $program window"
  timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null || true
  until_true 20 active || fail "'$command': openbox never made its $program window active"
  xdotool key --clearmodifiers alt+F4 || fail "'$command': xdotool could not press Alt+F4"
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  if ! until_true 20 ended; then
    # What each of the program's threads waits in, for the one who reads this.
    ps -L -o pid,lwp,stat,wchan:24,comm --ppid "$pid" --pid "$pid" >&2 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    fail "'$command': $program still runs after the window manager closed its window"
  fi
  wait "$pid" || status=$?
  [ $status -eq 0 ] || fail "'$command' ended with status $status: $(tail -n 5 "$tmp/err")"
}

# run_output COMMAND [EXPECTED]: status 0 and, if given, that standard output.
run_output() {
  local command=$1 expected=${2-} status=0
  (cd "$root" && XDG_STATE_HOME=$(mktemp -d -p "$tmp") exec bash -c "$command") >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
  if [ $status -ne 0 ]; then
    fail "'$command' ended with status $status: $(tail -n 10 "$tmp/err")"
  elif [ -n "$expected" ] && [ "$(cat "$tmp/out")" != "$expected" ]; then
    fail "'$command' printed something else than the README shows:
$(diff <(printf '%s\n' "$expected") "$tmp/out")"
  fi
}

installed=
run_installed() {
  if [ -z "$installed" ]; then
    "$root/dev" install "$tmp/installed" >/dev/null 2>"$tmp/err" || { fail "./dev install: $(cat "$tmp/err")"; return; }
    installed=$tmp/installed/bin
  fi
  PATH="$installed:$PATH" run_output "$1"
}

failed=0
declare -A how
while IFS=$'\t' read -r command check; do how[$command]=$check; done <<<"$table"

# The README's commands and their shown outputs, in order.
commands=()
outputs=()
command=
expected=
while IFS= read -r line; do
  case $line in
    C$'\t'*) command=${line#C$'\t'}; expected= ;;
    O$'\t'*) expected+=${expected:+$'\n'}${line#O$'\t'} ;;
    E) commands+=("$command"); outputs+=("$expected") ;;
  esac
done < <(python3 "$root/tests/readme/commands.py" "$root/README.md")

# The figures' command starts first and is checked last.
declare -A background=()
for command in "${commands[@]}"; do
  if [ "${how[$command]-}" = figures ]; then
    (cd "$root" && BENCHMARK_MIN_TIME=0.01 exec bash -c "$command") >"$tmp/figures" 2>"$tmp/figures.err" </dev/null &
    background[$command]=$!
  fi
done

declare -A shown
for i in "${!commands[@]}"; do
  command=${commands[$i]}
  expected=${outputs[$i]}
  shown[$command]=1
  check=${how[$command]-}
  started=$SECONDS
  case $check in
    '') fail "the README shows '$command', which the table in tests/readme/readme.sh does not cover" ;;
    'not run:'* | figures) ;;
    by\ *) grep -qF -- "$command" "$root/${check#by }" || fail "${check#by } does not run '$command'" ;;
    output) run_output "$command" "$expected" ;;
    installed) run_installed "$command" ;;
    window\ *) run_window "${check#window }" "$command" ;;
    'instead window '*) rest=${check#instead window }; run_window "${rest%% *}" "${rest#* }" ;;
    instead\ *) run_output "${check#instead }" ;;
    *) fail "the table's check '$check' for '$command' is none of those it knows" ;;
  esac
  [[ -z $check || $check == 'not run:'* || $check == by\ * || $check == figures ]] ||
    printf 'README test: %ss %s\n' $((SECONDS - started)) "$command" >&2
  if [ -n "$expected" ] && [ "$check" != output ]; then
    fail "the README shows an output for '$command' that its check '$check' does not compare"
  fi
done

for command in "${!background[@]}"; do
  status=0
  wait "${background[$command]}" || status=$?
  if [ $status -ne 0 ]; then
    fail "'$command' ended with status $status: $(tail -n 10 "$tmp/figures.err")"
    continue
  fi
  grep -qvE '^[a-z0-9_]+: ' "$tmp/figures" && fail "'$command' printed other lines than figures: $(grep -vE '^[a-z0-9_]+: ' "$tmp/figures" | head -n 3)"
  [ -s "$tmp/figures" ] || fail "'$command' printed no figures"
  # The figures the README's table names, as `name`: in its first column.
  for name in $(sed -n 's/^| `\([a-z0-9_]*\)`.*/\1/p' "$root/README.md"); do
    grep -q "^$name: " "$tmp/figures" || fail "'$command' printed no figure $name, which the README names"
  done
  printf 'README test: %s checked in the background\n' "$command" >&2
done

for command in "${!how[@]}"; do
  [ -n "${shown[$command]-}" ] || fail "the table covers '$command', which the README no longer shows"
done

[ $failed -eq 0 ] && printf 'README test: %d commands checked\n' "${#shown[@]}" >&2
exit $failed
