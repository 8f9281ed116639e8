#!/bin/bash
# End-to-end test of the file association utility on a real X server (Xvfb, no window manager).
#
#   associate_e2e.sh [program-folder]
#
# Copies the program folder to a path with a blank in it, starts that copy's associate with an
# empty home, presses "Associate" with the keyboard and confirms the "Done" message. associate
# must end successfully; the desktop entry must pass desktop-file-validate, start the copy's
# editor and name it as TryExec; xdg-mime must name it as the opener of Perl scripts and CGI
# programs. Logs are kept on failure (or always with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin associate-e2e "associate_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

program="$work/program folder"

e2e_show_logs() {
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

for tool in Xvfb xdotool xdg-mime desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$progdir/associate" ] || fail "no program at $progdir/associate (build first, or pass the program folder)"

cp -a "$progdir/." "$program" || fail "cannot copy $progdir"
export HOME=$work/home QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER XDG_DATA_HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP DESKTOP_SESSION
mkdir -p "$HOME"

e2e_start_xvfb 1024x768x24

(cd "$work" && exec "$program/associate") >"$work/associate.out" 2>"$work/associate.err" &
associate_pid=$!
await "the VMR Association Tool window" xdotool search --onlyvisible --name '^VMR Association Tool$'
window=$(xdotool search --onlyvisible --name '^VMR Association Tool$' | head -n1)
xdotool windowfocus --sync "$window" 2>/dev/null
# The first box has the focus; six tabs lead to "Associate".
xdotool key --window "$window" Tab Tab Tab Tab Tab Tab space
await "the Done message" xdotool search --onlyvisible --name '^Done$'
done_box=$(xdotool search --onlyvisible --name '^Done$' | head -n1)
xdotool windowfocus --sync "$done_box" 2>/dev/null
xdotool key Return
deadline=$((SECONDS + stage_timeout))
while kill -0 "$associate_pid" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "associate still runs after Done"
    sleep 0.05
done
wait "$associate_pid"
status=$?
associate_pid=
[ "$status" = 0 ] || fail "associate ended with status $status"
echo "e2e: ok: Associate showed Done and ended"

entry=$HOME/.local/share/applications/velmora-ondrel.desktop
desktop-file-validate "$entry" >"$work/validate.err" 2>&1 || fail "the desktop entry is not valid"
grep -qxF "Exec=\"$program/ondrel\" %f" "$entry" || fail "Exec of the desktop entry: $(grep ^Exec= "$entry")"
# Gone with the copy: desktops drop an entry whose TryExec program is missing.
grep -qxF "TryExec=$program/ondrel" "$entry" || fail "TryExec of the desktop entry: $(grep ^TryExec= "$entry")"
echo "e2e: ok: the desktop entry is valid and starts the copy's editor"

for type in text/x-perl application/x-perl application/x-velmora-cgi application/x-velmora-lib; do
    answer=$(xdg-mime query default "$type")
    [ "$answer" = velmora-ondrel.desktop ] || fail "xdg-mime names '$answer' for $type"
done
for type in text/plain application/x-velmora-mod; do
    answer=$(xdg-mime query default "$type")
    [ "$answer" != velmora-ondrel.desktop ] || fail "$type was associated although its box was not ticked"
done
echo "e2e: ok: xdg-mime names the editor for the ticked types only"
echo "e2e: 3 passed, 0 failed"
