#!/bin/bash
# End-to-end test of the clipboard enhancer on a real X server (Xvfb, no window manager) with a
# system tray (trayer). Without trayer the no-tray case is checked instead: the window is shown
# at start.
#
#   quillet_e2e.sh [program-folder]
#
# xclip serves a text with a non-breaking space, CR LF and U+2028; quillet starts into the tray.
#   1. A second start, as the editor makes at each of its starts, leaves the window hidden.
#   2. A click on the icon opens the window; Close without an edit leaves xclip's text on the
#      clipboard, byte for byte.
#   3. "quillet --show" opens the window; the keyboard adds to the text, copies it to the
#      alternate box and closes: the clipboard holds the edited text, served by quillet, with its
#      other characters and line ends as they were.
#   4. 64 MB of text: the window opens within seconds, shows part of it, and Close leaves the
#      whole text on the clipboard.
# Prints the time to the tray icon and to the window of the 64 MB text, and quillet's memory
# (which must stay below 512 MB at its peak).
# Set E2E_NO_TRAY=1 to check the no-tray case. Logs are kept on failure (or with E2E_KEEP=1).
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

# serve FILE: xclip owns the clipboard with FILE's bytes (UTF-8 text) until another owner takes it.
serve() {
    [ -n "$xclip_pid" ] && kill "$xclip_pid" 2>/dev/null && wait "$xclip_pid" 2>/dev/null
    xclip -selection clipboard -t UTF8_STRING -i -quiet "$1" >"$work/xclip.out" 2>"$work/xclip.err" &
    xclip_pid=$!
    await "xclip owning the clipboard" clipboard_holds "$1"
}
clipboard_holds() { timeout 30 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null | cmp -s - "$1"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$quillet_pid/status"; }
# close_window: the keyboard presses Close on the primary tab (the text box has the focus).
close_window() {
    local window
    window=$(form1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --window "$window" Tab Tab Tab space
    [ "$tray" = 1 ] && await "the window to hide" form1_hidden
}

mixed=$work/mixed.txt
printf 'first\xc2\xa0text\r\nsecond\xe2\x80\xa8line' >"$mixed"
serve "$mixed"

started=$(now_ms)
"$progdir/quillet" >"$work/quillet.out" 2>"$work/quillet.err" &
quillet_pid=$!
if [ "$tray" = 1 ]; then
    await "quillet's tray icon" visible_quillet
    echo "e2e: quillet is in the tray after $(($(now_ms) - started)) ms"
    form1_hidden || fail "the window shows at start although a tray exists"
else
    await "the window of quillet without a tray" form1
    echo "e2e: without a tray the window shows at start after $(($(now_ms) - started)) ms"
fi
sleep 1
echo "e2e: quillet at rest: $(rss_kb) kB resident"

# 1. A second start ends at once and leaves the running one alone.
"$progdir/quillet" || fail "a second quillet ended with an error"
owners=$(for w in $(xdotool search --classname '^quillet$'); do xdotool getwindowpid "$w"; done | sort -u)
[ "$owners" = "$quillet_pid" ] || fail "windows of other quillet processes: $owners"
if [ "$tray" = 1 ]; then
    sleep 1
    form1_hidden || fail "a second start showed the window"
    visible_quillet >/dev/null || fail "a second start took the icon out of the tray"
fi
pass "a second start leaves the running quillet alone"

# 2. Opened and closed without an edit: the clipboard is untouched.
if [ "$tray" = 1 ]; then
    xdotool mousemove --window "$(visible_quillet | head -n1)" 4 4 click 1
    await "the Clipboard Manager window" form1
fi
close_window
kill -0 "$xclip_pid" 2>/dev/null || fail "Close without an edit took the clipboard from xclip"
clipboard_holds "$mixed" || fail "Close without an edit changed the clipboard"
pass "Close without an edit leaves the clipboard's text byte for byte"

# 3. Asked for the window: edit, park, close.
# (Without a tray the window is still there, and a --show now could reload it under the keys.)
[ "$tray" = 0 ] || "$progdir/quillet" --show || fail "quillet --show ended with an error"
await "the Clipboard Manager window after --show" form1
window=$(form1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" 100 100 click 1 # into the primary box
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" ' plus'
xdotool key --window "$window" Tab space Tab Tab space
[ "$tray" = 1 ] && await "the window to hide" form1_hidden
edited=$work/edited.txt
{ cat "$mixed"; printf ' plus'; } >"$edited"
await "the edited text on the clipboard" clipboard_holds "$edited"
kill -0 "$xclip_pid" 2>/dev/null && fail "xclip still owns the clipboard"
xclip_pid=
[ "$tray" = 0 ] || visible_quillet >/dev/null || fail "the tray icon did not come back"
pass "after an edit Close puts the edited text on the clipboard, the rest of it unchanged"

# 4. A huge clipboard text.
huge=$work/huge.txt
perl -e 'my $line = ("0123456789abcdef" x 4) . "\n"; print $line x (64 * 1024 * 1024 / length $line)' >"$huge"
serve "$huge"
started=$(now_ms)
if [ "$tray" = 1 ]; then
    "$progdir/quillet" --show || fail "quillet --show ended with an error"
else
    # The window never hides without a tray: a new start shows it once it holds the text.
    kill "$quillet_pid" && wait "$quillet_pid" 2>/dev/null
    "$progdir/quillet" >>"$work/quillet.out" 2>>"$work/quillet.err" &
    quillet_pid=$!
fi
await "the window with 64 MB of text" form1
echo "e2e: the window with 64 MB of text after $(($(now_ms) - started)) ms, $(rss_kb) kB resident"
# The text itself takes 192 MB (its bytes and its characters); the box shows only a part of it.
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$quillet_pid/status")
[ "$peak" -lt $((512 * 1024)) ] || fail "quillet took $peak kB at its peak for 64 MB of text"
close_window
kill -0 "$xclip_pid" 2>/dev/null || fail "Close without an edit took the 64 MB text from xclip"
clipboard_holds "$huge" || fail "the 64 MB text changed on the clipboard"
pass "64 MB of text open the window and stay whole on the clipboard"
echo "e2e: $passed passed, 0 failed"
