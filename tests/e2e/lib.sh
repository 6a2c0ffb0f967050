# Helpers for the end-to-end tests, sourced by each tests/e2e/*.sh. Each test
# gets the build directory as $1 and runs with DISPLAY set to a fresh Xvfb
# (./dev test starts it). A program runs in a temporary directory of its own
# with TOVALIN_GEOMETRY=1, so the FLTK backend lists where each control is in
# its window on standard error; clicks go there with xdotool. The display is
# read back the way a user would copy it: click into it, select all, Ctrl+C,
# and read the clipboard with xclip.
set -Eeuo pipefail

e2e_build=$(cd "${1:?usage: $0 BUILD-DIR}" && pwd)
e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
e2e_tmp=$(mktemp -d)
e2e_pid=
e2e_wm_pid=
e2e_window=
# For a sanitizer build: the leaks of the libraries under FLTK are not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$e2e_root/tests/lsan.supp}
e2e_program=

e2e_cleanup() {
  if [ -n "$e2e_pid" ] && kill -0 "$e2e_pid" 2>/dev/null; then
    kill "$e2e_pid" 2>/dev/null || true
    wait "$e2e_pid" 2>/dev/null || true
  fi
  if [ -n "$e2e_wm_pid" ]; then
    kill "$e2e_wm_pid" 2>/dev/null || true
    wait "$e2e_wm_pid" 2>/dev/null || true
  fi
  rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT
trap 'e2e_fail "failed at line $LINENO: $BASH_COMMAND"' ERR

e2e_fail() {
  printf 'e2e %s: %s\n' "$(basename "$0")" "$*" >&2
  if [ -s "$e2e_tmp/stderr" ]; then
    grep -v '^tovalin-geometry' "$e2e_tmp/stderr" | sed 's/^/  program: /' >&2 || true
  fi
  exit 1
}

# xdotool's own chatter about the missing window manager is of no interest.
e2e_xdotool() { xdotool "$@" 2>/dev/null; }

# The WM_DELETE_WINDOW sender, built once per test.
cc -o "$e2e_tmp/wm_close" "$e2e_root/tests/e2e/wm_close.c" -lX11 || e2e_fail "cannot build wm_close"

# Polls `command...` every 0.1 s until it succeeds or about 10 s have gone
# (e2e_until_tenths tenths of a second, where a script sets it).
e2e_until() {
  local i
  for i in $(seq "${e2e_until_tenths:-100}"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The keypad's window: the one the keys are drawn in, once it is mapped.
e2e_find_window() {
  e2e_window=$(awk -F '\t' '$1 == "tovalin-geometry" && $3 == "push_button" { print $2; exit }' \
    "$e2e_tmp/stderr")
  [ -n "$e2e_window" ] || return 1
  local state
  state=$(xwininfo -id "$e2e_window" 2>/dev/null) || return 1
  [[ $state == *IsViewable* ]]
}

# e2e_start PROGRAM [FILE...]: runs it from the build directory in a
# directory of its own holding only copies of the FILEs, with a state folder
# of its own (XDG_STATE_HOME; e2e_state names it afterwards), and waits for
# its window. The program's environment has the NAME=VALUE words of the
# array e2e_env too (a locale: set here, bash itself would try to load it).
e2e_env=()
e2e_starts=0
e2e_state=
e2e_start() {
  e2e_program=$1
  shift
  [ -x "$e2e_build/$e2e_program" ] || e2e_fail "no program $e2e_build/$e2e_program"
  mkdir -p "$e2e_tmp/run"
  local file
  for file in "$@"; do
    [ -d "$file" ] || cp -- "$file" "$e2e_tmp/run/"  # files only: the key sets' folders are copied by hand
  done
  if [ -z "${e2e_keep_state-}" ] || [ -z "$e2e_state" ]; then
    e2e_starts=$((e2e_starts + 1))
    e2e_state=$e2e_tmp/state-$e2e_starts
    mkdir -p "$e2e_state"
  fi
  (cd "$e2e_tmp/run" && exec env ${e2e_env[@]+"${e2e_env[@]}"} TOVALIN_GEOMETRY=1 XDG_STATE_HOME="$e2e_state" "$e2e_build/$e2e_program" \
      >"$e2e_tmp/stdout" 2>"$e2e_tmp/stderr") &
  e2e_pid=$!
  e2e_until e2e_find_window || e2e_fail "$e2e_program showed no window"
}

# e2e_control KIND [TEXT]: "WINDOW X Y W H" of the first control of that kind
# (and text, if given) in any window of the program: the X window it is in and
# its place there.
e2e_control() {
  awk -F '\t' -v kind="$1" -v text="${2-}" -v match_text="${2+yes}" \
    '$1 == "tovalin-geometry" && $3 == kind && (match_text != "yes" || $8 == text) {
       print $2, $4, $5, $6, $7; exit }' "$e2e_tmp/stderr"
}

# e2e_click_at WINDOW X Y [BUTTON]: a click in window pixels; BUTTON 1 (left)
# or 3 (right).
e2e_click_at() {
  e2e_xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# e2e_focus_keypad: a click on the keypad's background, away from every
# control, which gives the keyboard to the keypad (reading the display may
# have given it to the display field).
e2e_focus_keypad() {
  local place
  place=$(e2e_control client)
  [ -n "$place" ] || e2e_fail "no keypad client"
  set -- $place
  e2e_click_at "$1" $(($2 + 2)) $(($3 + 2))
}

# e2e_click LABEL [BUTTON]: clicks the middle of the key or check box that was
# so labelled when the window appeared.
e2e_click() {
  local place
  place=$(e2e_control push_button "$1")
  [ -n "$place" ] || place=$(e2e_control check_box "$1")
  [ -n "$place" ] || e2e_fail "no control labelled '$1'"
  set -- $place "${2:-1}"
  e2e_click_at "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2)) "$6"
}

# e2e_copy_text WINDOW X Y W H: what the control at that place shows, as the
# user would copy it: a click into it, Ctrl+A, Ctrl+C; printed from the clipboard.
# The clipboard holds a marker first, so that the copy is seen to have come
# when it holds something else (nothing, should it never come).
e2e_copy_text() {
  local marker="tovalin-e2e: nothing copied yet" text= i
  # xclip stays behind to own the marker: never on the caller's output.
  printf %s "$marker" | xclip -i -selection clipboard >/dev/null 2>&1 || true
  e2e_click_at "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2))
  e2e_xdotool key ctrl+a ctrl+c
  for i in $(seq 50); do
    text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    [ "$text" != "$marker" ] && break
    sleep 0.1
  done
  [ "$text" = "$marker" ] && text=
  printf '%s\n' "$text"
}

# Prints the text of the keypad's display field.
e2e_read_display() {
  local place
  place=$(awk -F '\t' -v window="$e2e_window" \
    '$1 == "tovalin-geometry" && $2 == window && $3 == "entry_field" { print $2, $4, $5, $6, $7; exit }' \
    "$e2e_tmp/stderr")
  [ -n "$place" ] || e2e_fail "no display field"
  e2e_copy_text $place
}

# e2e_expect_display TEXT: the display shows TEXT. Clicks reach the program's
# queue in order but are handled later, so this reads until it matches.
e2e_expect_display() {
  local shown= i
  for i in $(seq 50); do
    shown=$(e2e_read_display)
    [ "$shown" = "$1" ] && return 0
  done
  e2e_fail "display shows '$shown', expected '$1'"
}

# e2e_click_until LABEL TEXT: clicks LABEL until the display shows TEXT, for
# a key that is refused while something else is still going on. LABEL must be
# one that may be clicked again and again (such as a clear key).
e2e_click_until() {
  local shown= i
  for i in $(seq 50); do
    e2e_click "$1"
    shown=$(e2e_read_display)
    [ "$shown" = "$2" ] && return 0
  done
  e2e_fail "display shows '$shown' after clicking '$1', expected '$2'"
}

# e2e_restart PROGRAM [FILE...]: e2e_start with the state folder of the last
# start, as the same user's next run.
e2e_restart() { e2e_keep_state=yes e2e_start "$@"; }

e2e_running() { kill -0 "$e2e_pid" 2>/dev/null; }

# e2e_close: asks the window to close as the window manager would, waits for
# the program to end and checks it ended with status 0.
e2e_close() {
  "$e2e_tmp/wm_close" "$e2e_window"
  e2e_until eval '! e2e_running' || e2e_fail "$e2e_program still runs after the close request"
  local status=0
  wait "$e2e_pid" || status=$?
  e2e_pid=
  [ "$status" -eq 0 ] || e2e_fail "$e2e_program ended with status $status"
}

# e2e_screenshot NAME [WINDOW...]: a picture of the keypad (or of the
# rectangle that holds all the WINDOWs, taken from the screen) as it looks
# now, to NAME.png in TOVALIN_SCREENSHOTS: ./dev screenshots sets it to docs/
# for the README. Without it the picture goes to the test's own folder, so
# that the tests never change a tracked file but still take it the same way.
# The image carries no time stamps, so an unchanged look gives the same file.
e2e_screenshot() {
  local name=$1 folder=${TOVALIN_SCREENSHOTS:-$e2e_tmp/screenshots}
  shift
  mkdir -p "$folder"
  if [ $# -eq 0 ]; then
    import -window "$e2e_window" png:- |
      convert - -strip -define png:exclude-chunks=date,time "png:$folder/$name.png"
    return
  fi
  local left top right bottom
  read -r left top right bottom < <(
    for w in "$@"; do
      eval "$(e2e_xdotool getwindowgeometry --shell "$w")"
      echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
    done | awk 'NR == 1 || $1 < l { l = $1 } NR == 1 || $2 < t { t = $2 }
                NR == 1 || $3 > r { r = $3 } NR == 1 || $4 > b { b = $4 }
                END { print l, t, r, b }')
  e2e_xdotool mousemove 0 0
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" png:- |
    convert - +repage -strip -define png:exclude-chunks=date,time "png:$folder/$name.png"
}

# e2e_property NAME [WINDOW]: the property of the window (the keypad's unless
# given) as xprop prints it, without the name.
e2e_property() {
  xprop -id "${2:-$e2e_window}" -notype "$1" | sed 's/^[^=:]*[=:] *//'
}

# e2e_start_wm: runs openbox on the test's display and waits until it
# manages windows (it names itself on the root window once it does). For the
# tests about what a window manager does: focus, titles, activation. Xvfb
# starts afresh whenever its last client leaves, and a client connecting
# just then is turned away: openbox may need a second start.
e2e_start_wm() {
  command -v openbox >/dev/null || e2e_fail "no openbox (./dev installs it)"
  wm_running() {
    local check
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    [[ $check == *"window id"* ]] && xprop -id "${check##* }" -notype _NET_WM_NAME 2>/dev/null | grep -q Openbox
  }
  wm_settled() { wm_running || ! kill -0 "$e2e_wm_pid" 2>/dev/null; }
  local attempt
  for attempt in 1 2 3; do
    openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
    e2e_wm_pid=$!
    e2e_until wm_settled || break
    wm_running && return 0
    wait "$e2e_wm_pid" 2>/dev/null || true
  done
  e2e_fail "openbox did not start: $(cat "$e2e_tmp/openbox.log")"
}

# e2e_activate WINDOW: asks the window manager to activate the window (as
# Alt+Tab or a click on it would) and waits until it is the active one.
e2e_activate() {
  local window=$1
  is_active() { [ "$(e2e_xdotool getactivewindow)" = "$window" ]; }
  e2e_xdotool windowactivate "$window" || true
  e2e_until is_active || e2e_fail "window $window was not activated"
}

# e2e_open_tape: clicks Tape and sets e2e_tape to the tape view's place
# (WINDOW X Y W H), once its window is shown.
e2e_open_tape() {
  e2e_click Tape
  e2e_until test -n "$(e2e_control text_view)" || e2e_fail "the Tape key opened no tape"
  read -r -a e2e_tape <<<"$(e2e_control text_view)"
}

# e2e_copy_tape PATTERN: Ctrl+A and Ctrl+C in the open tape; sets `copied` to
# the clipboard once it matches the glob PATTERN, or to what it holds after
# five seconds (the test then says what it got).
e2e_copy_tape() {
  e2e_click_at "${e2e_tape[0]}" $((e2e_tape[1] + 12)) $((e2e_tape[2] + 12))
  e2e_xdotool key ctrl+a ctrl+c
  copied=
  local i
  for i in $(seq 50); do
    copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    # shellcheck disable=SC2053 # PATTERN is a glob on purpose
    [[ $copied == $1 ]] && return 0
    sleep 0.1
  done
}
