#!/bin/bash
# End-to-end test of the converter launcher on a real X server (Xvfb, no window manager).
#
#   draxil_e2e.sh [program-folder] [mapwatch]
#
# Copies the program folder to a path with a blank in it and starts draxil from the copy with an
# empty configuration. draxil must start that copy's ondrel in converter-only mode and end; the
# editor then shows the "DRAXIL For Windows" import window and nothing else (no tip, no welcome
# window, no main window, no settings written by a first start). Closing the import window ends
# the editor. Windows are awaited through mapwatch's log of mapped windows; the timeouts are only
# upper bounds. Logs are kept on failure (or always with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin draxil-e2e "ondrel_pid draxil_pid mw_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
mapwatch=${2:-$progdir/../tools/mapwatch}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

program="$work/program folder"

e2e_show_logs() {
    echo "--- windows mapped (ms, id, title):" >&2
    cat "$work/maps.log" >&2 2>/dev/null
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

for tool in Xvfb xdotool xterm; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
for p in draxil ondrel; do
    [ -x "$progdir/$p" ] || fail "no program at $progdir/$p (build first, or pass the program folder)"
done
[ -x "$mapwatch" ] || fail "no mapwatch at $mapwatch (pass its path as the second argument)"

cp -a "$progdir/." "$program" || fail "cannot copy $progdir"
export XDG_CONFIG_HOME=$work/config HOME=$work/home QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

e2e_start_xvfb 1280x1024x24

: >"$work/maps.log"
"$mapwatch" --ids --timeout 110 >"$work/maps.log" 2>"$work/mapwatch.err" &
mw_pid=$!
# mark TITLE: maps a window of that title (an xterm) and waits until mapwatch has logged it; every
# window mapped before it has been logged by then. mapwatch may not yet be watching when the first
# marker maps (it starts in the background), so a marker not logged within 2 s is replaced by a
# new one, "TITLE #2" and so on, until the stage's time-out.
mark() {
    local deadline=$((SECONDS + stage_timeout)) attempt=1 title=$1
    while :; do
        xterm -T "$title" -e sleep 60 >/dev/null 2>&1 &
        local marker=$! tries=100
        until grep -q " $title\$" "$work/maps.log" 2>/dev/null || [ "$tries" -eq 0 ]; do
            tries=$((tries - 1))
            sleep 0.02
        done
        kill "$marker" && wait "$marker" 2>/dev/null
        grep -q " $title\$" "$work/maps.log" 2>/dev/null && return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "mapwatch's log of the window \"$1\": not within ${stage_timeout}s"
        attempt=$((attempt + 1))
        title="$1 #$attempt"
    done
}
mark "e2e-marker 1" # mapwatch is watching

# From another folder, so nothing depends on the current one.
(cd "$work" && exec "$program/draxil") >"$work/draxil.out" 2>"$work/draxil.err" &
draxil_pid=$!

# 1. draxil ends by itself, successfully.
deadline=$((SECONDS + stage_timeout))
while kill -0 "$draxil_pid" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "draxil still runs after ${stage_timeout}s"
    sleep 0.05
done
wait "$draxil_pid"
status=$?
draxil_pid=
[ "$status" = 0 ] || fail "draxil ended with status $status"

# 2. The copy's ondrel shows the import window.
find_import_window() {
    local id pid
    for id in $(awk '{ title = $0; sub(/^[^ ]+ [^ ]+ /, "", title) } title == "DRAXIL For Windows" { print $2 }' \
        "$work/maps.log"); do
        pid=$(xdotool getwindowpid "$id" 2>/dev/null) || continue
        if [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$program/ondrel")" ]; then
            window=$id ondrel_pid=$pid
            return 0
        fi
    done
    return 1
}
window=
deadline=$((SECONDS + stage_timeout))
until find_import_window; do
    [ "$SECONDS" -ge "$deadline" ] && fail "no \"DRAXIL For Windows\" window of $program/ondrel within ${stage_timeout}s"
    sleep 0.05
done
[ "$(tr '\0' ' ' <"/proc/$ondrel_pid/cmdline")" = "$program/ondrel /draxil " ] ||
    fail "ondrel was started as: $(tr '\0' ' ' <"/proc/$ondrel_pid/cmdline")"
echo "e2e: ok: draxil started the editor in converter-only mode and ended"

# 3. No first start ran: it would have written the settings before showing any window.
[ -z "$(find "$XDG_CONFIG_HOME" -type f)" ] || fail "settings were written: $(find "$XDG_CONFIG_HOME" -type f)"
echo "e2e: ok: no start-up ran"

# 4. Closing the import window (as a window manager's close button does) ends the editor.
"$mapwatch" --close "$window" || fail "could not ask the import window to close"
deadline=$((SECONDS + 10))
while kill -0 "$ondrel_pid" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "ondrel still runs 10s after its import window was closed"
    sleep 0.05
done
ondrel_pid=
echo "e2e: ok: closing the import window ended the editor"

# 5. Over the editor's whole run, the import window was its only window.
mark "e2e-marker 2"
others=$(cut -d' ' -f3- "$work/maps.log" | grep -vxE -e "DRAXIL For Windows" -e "e2e-marker [12]( #[0-9]+)?")
[ -z "$others" ] || fail "windows other than the import window were mapped: $others"
echo "e2e: ok: the import window was the editor's only window"
echo "e2e: 4 passed, 0 failed"
