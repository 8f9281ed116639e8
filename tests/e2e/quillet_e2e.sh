#!/bin/bash
# End-to-end test of the clipboard enhancer on a real X server (Xvfb, no window manager) with a
# system tray (trayer). Without trayer the no-tray case is checked instead: the window is shown
# at start.
#
#   quillet_e2e.sh [program-folder]
#
# xclip puts a text on the clipboard; quillet starts into the tray; a click on its icon opens the
# window with that text; the keyboard adds to it, copies it to the alternate box and closes the
# window (without a tray the window is shown at start; set E2E_NO_TRAY=1 to check that case).
# The clipboard then holds the edited text, served by quillet (xclip, the first owner,
# has lost the selection and ended). Prints the time from start to the tray icon being mapped
# and quillet's memory at rest. Logs are kept on failure (or always with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin quillet-e2e "quillet_pid xclip_pid tray_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

e2e_show_logs() {
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
visible_quillet() { xdotool search --onlyvisible --classname '^quillet$'; }
form1() { xdotool search --onlyvisible --name '^Clipboard Manager$'; }
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
form1_hidden() { [ -z "$(form1)" ]; }

for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$progdir/quillet" ] || fail "no program at $progdir/quillet (build first, or pass the program folder)"

export HOME=$work/home XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS # the tray is the X one, not a D-Bus watcher
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

e2e_start_xvfb 1024x768x24

tray=0
if command -v trayer >/dev/null && [ "${E2E_NO_TRAY:-0}" != 1 ]; then
    trayer --edge top --align right --widthtype pixel --width 64 --height 32 >"$work/trayer.out" 2>"$work/trayer.err" &
    tray_pid=$!
    await "trayer's window" xdotool search --onlyvisible --classname '^panel$'
    tray=1
fi

printf 'first text' | xclip -selection clipboard -i -quiet >"$work/xclip.out" 2>"$work/xclip.err" &
xclip_pid=$!
await "xclip owning the clipboard" clipboard_is "first text"

# 1. Start: into the tray (or, without one, the window shows).
started=$(now_ms)
"$progdir/quillet" >"$work/quillet.out" 2>"$work/quillet.err" &
quillet_pid=$!
if [ "$tray" = 1 ]; then
    await "quillet's tray icon" visible_quillet
    ready=$(now_ms)
    form1_hidden || fail "the window shows at start although a tray exists"
    echo "e2e: ok: quillet is in the tray after $((ready - started)) ms"
    icon=$(visible_quillet | head -n1)
    xdotool mousemove --window "$icon" 4 4 click 1
else
    await "the window of quillet without a tray" form1
    echo "e2e: ok: without a tray the window shows at start after $(($(now_ms) - started)) ms"
fi
sleep 1
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$quillet_pid/status")
echo "e2e: quillet at rest: ${rss} kB resident"

# 2. A second start shows the running one and adds nothing.
"$progdir/quillet" || fail "a second quillet ended with an error"
owners=$(for w in $(xdotool search --classname '^quillet$'); do xdotool getwindowpid "$w"; done | sort -u)
[ "$owners" = "$quillet_pid" ] || fail "windows of other quillet processes: $owners"

# 3. The window shows the clipboard's text; add to it, copy it to the alternate box, close.
await "the Clipboard Manager window" form1
window=$(form1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" ' plus'
xdotool key --window "$window" Tab space Tab Tab space
if [ "$tray" = 1 ]; then
    await "the window to hide" form1_hidden
    echo "e2e: ok: the window opened from the tray and closed"
else
    echo "e2e: ok: the window was closed"
fi

# 4. The edited text is on the clipboard, served by quillet.
await "the edited text on the clipboard" clipboard_is "first text plus"
kill -0 "$xclip_pid" 2>/dev/null && fail "xclip still owns the clipboard"
xclip_pid=
[ "$tray" = 0 ] || visible_quillet >/dev/null || fail "the tray icon did not come back"
echo "e2e: ok: after Close the clipboard holds the edited text"
echo "e2e: 4 passed, 0 failed"
