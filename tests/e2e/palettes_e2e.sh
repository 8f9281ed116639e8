#!/bin/bash
# Two editors, each with both tool palettes on, under a real window manager (openbox on Xvfb):
# only the active editor's palettes show, so a palette click always acts on the editor the user is
# looking at; switching editors swaps them, and a palette keeps the place it was moved to.
#
#   palettes_e2e.sh [program-folder]
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-palettes-e2e "first_pid second_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-30}

e2e_show_logs() {
    [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null && echo "e2e: screen in $work/screen.png" >&2
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$progdir/ondrel" ] || fail "no program at $progdir/ondrel (build first, or pass the program folder)"

e2e_start_desktop 1600x1000

# window_of PID PATTERN: the visible window of that process whose title matches, into $found.
found=
window_of() { found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | tail -n 1); [ -n "$found" ]; }
hidden() { ! xdotool search --all --onlyvisible --pid "$1" --name "$2" >/dev/null 2>&1; }
# activate WINDOW: through the window manager, as a click on the window would.
activate() { timeout 10 xdotool windowactivate --sync "$1" || fail "could not activate $1"; }

# start_editor NAME: an editor, which shows both palettes at start-up (the preferences' defaults); its pid in ${NAME}_pid, main window in ${NAME}_main.
start_editor() {
    local name=$1 pid main
    (cd "$work" && exec "$progdir/ondrel") >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    printf -v "${name}_pid" %s "$pid"
    await "the $name editor's main window" window_of "$pid" '^KOR Velmora: Untitled$'
    main=$found
    printf -v "${name}_main" %s "$main"
    activate "$main"
    await "the $name editor's file palette" window_of "$pid" '^(ToolBox|Line:[0-9]+)$'
    await "the $name editor's program palette" window_of "$pid" '^Program$'
}
start_editor first
start_editor second

# shows_only ACTIVE OTHER: the palettes of ACTIVE show, those of OTHER do not.
shows_only() {
    window_of "$1" '^(ToolBox|Line:[0-9]+)$' && window_of "$1" '^Program$' && hidden "$2" '^(ToolBox|Line:[0-9]+)$' && hidden "$2" '^Program$'
}
wait_until_shows_only() { # WHAT ACTIVE OTHER
    local deadline=$((SECONDS + stage_timeout))
    until shows_only "$2" "$3"; do
        [ "$SECONDS" -ge "$deadline" ] && fail "$1: the palettes of the wrong editor show: $(for w in $(xdotool search --onlyvisible --name "^(ToolBox|Line:[0-9]+|Program)$"); do echo "$w $(xdotool getwindowpid "$w") $(xdotool getwindowname "$w")"; done; xprop -root _NET_ACTIVE_WINDOW)"
        sleep 0.05
    done
}
wait_until_shows_only "the second editor active" "$second_pid" "$first_pid"
pass "with the second editor active, only its palettes show"

activate "$first_main"
wait_until_shows_only "the first editor activated" "$first_pid" "$second_pid"
window_of "$first_pid" '^(ToolBox|Line:[0-9]+)$'
xdotool windowmove "$found" 900 400 || fail "could not move the first editor's file palette"
where() { xdotool getwindowgeometry "$1" | awk '/Position:/ { print $2 }'; }
moved_to=
moved() { moved_to=$(where "$found") && [ "${moved_to%,*}" -ge 890 ]; }
await "the file palette moving" moved
pass "activating the first editor swaps the palettes"

activate "$second_main"
wait_until_shows_only "the second editor activated again" "$second_pid" "$first_pid"
activate "$first_main"
wait_until_shows_only "the first editor activated again" "$first_pid" "$second_pid"
window_of "$first_pid" '^(ToolBox|Line:[0-9]+)$'
[ "$(where "$found")" = "$moved_to" ] || fail "the moved palette came back at $(where "$found"), not $moved_to"
pass "a palette that stood aside comes back where the user moved it"

echo "e2e: $passed passed, 0 failed"
