#!/bin/bash
# Windows of the editor open on the screen and keep their place, under a real window manager
# (openbox on Xvfb, 1600x1000): the Subroutine Library and the Print window open with their whole
# frame on the screen, and after a close and a new opening they stand where they stood.
#
#   placement_e2e.sh [program-folder]
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-placement-e2e "ondrel_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-30}

e2e_show_logs() {
    [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null && echo "e2e: screen in $work/screen.png" >&2
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$progdir/ondrel" ] || fail "no program at $progdir/ondrel (build first, or pass the program folder)"

screen_width=1600 screen_height=1000
e2e_start_desktop ${screen_width}x$screen_height

found=
find_window() { found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1); [ -n "$found" ]; }
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
window() { wait_until "$stage_timeout" find_window "$2" || fail "$1: no window \"$2\" within ${stage_timeout}s"; }
press() { local w=$1; shift; timeout 10 xdotool windowactivate --sync "$w" key --delay 150 "$@" || fail "could not press $* in $w"; }
# frame WINDOW: "left top width height" of the window with its decorations.
frame() {
    xwininfo -frame -id "$(xwininfo -id "$1" -children | awk '/Parent window id:/ { print $4 }')" 2>/dev/null |
        awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
             /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}
on_screen() { # WHAT WINDOW
    local x y w h
    read -r x y w h < <(frame "$2")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_width" ] && [ $((y + h)) -le "$screen_height" ] ||
        fail "$1: its frame ($x,$y ${w}x$h) is not on the ${screen_width}x$screen_height screen"
}

(cd "$work" && exec "$progdir/ondrel") >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!
window "the editor" '^KOR Velmora: Untitled$'
main=$found

# check_window WHAT PATTERN OPEN-KEYS CLOSE-KEYS: opens the window, checks its frame, closes it,
# opens it again and checks it stands where it stood.
check_window() {
    local what=$1 pattern=$2 open=$3 close=$4 first second
    press "$main" $open
    window "$what" "$pattern"
    sleep 0.3 # the window manager's placement settles
    on_screen "$what" "$found"
    first=$(frame "$found")
    press "$found" $close
    wait_until "$stage_timeout" gone "$pattern" || fail "$what did not close"
    press "$main" $open
    window "$what opened again" "$pattern"
    sleep 0.3
    second=$(frame "$found")
    [ "$first" = "$second" ] || fail "$what opened at $first, then at $second"
    press "$found" $close
    wait_until "$stage_timeout" gone "$pattern" || fail "$what did not close"
    pass "$what opens on the screen and keeps its place"
}
check_window "the Subroutine Library" '^Perl: Record' F4 "alt+f c"
check_window "the Print window" '^Print$' "alt+f Up Up Return" alt+F4

echo "e2e: $passed passed, 0 failed"
