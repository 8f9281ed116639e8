#!/bin/bash
# A real CGI round trip through the editor's browser program, under openbox on Xvfb: the
# delivered cgi-server (lighttpd with mod_cgi) serves a Perl CGI script on a free loopback port,
# and Program > Run as CGI opens its address twice. The script's page names itself in its title,
# which becomes the browser window's caption.
#   1. Both windows show the page and belong to one browser program, a child of the editor; the
#      editor has loaded neither the web engine nor OpenGL (Mesa).
#   2. File > Exit in the editor ends the browser program too; the size the browser windows
#      closed with is in the editor's settings, beside the editor's own keys.
#   3. An editor killed outright takes its browser program with it.
#
#   cgi_e2e.sh [program-folder]
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-cgi-e2e "ondrel_pid server_pid wm_pid xvfb_pid"
progdir=$(cd "${1:-$here/../../build/bin}" && pwd) || fail "no program folder ${1:-}"
stage_timeout=${E2E_STAGE_TIMEOUT:-30}

e2e_show_logs() {
    [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null && echo "e2e: screen in $work/screen.png" >&2
    for log in "$work"/*.err "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $log:" >&2; tail -n 40 "$log" >&2; }
    done
}

for tool in Xvfb openbox xdotool xprop lighttpd perl; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || fail "$tool is not installed"
done
for program in ondrel ondrel-browser cgi-server; do
    [ -x "$progdir/$program" ] || fail "no program at $progdir/$program (build first, or pass the program folder)"
done

e2e_start_desktop 1600x1000

mkdir -p "$work/site"
cat >"$work/site/marker.cgi" <<'CGI'
#!/usr/bin/perl
use strict;
print "Content-type: text/html\n\n";
print "<html><head><title>CGI round trip ", 6 * 7, "</title></head><body>cgi-marker</body></html>\n";
CGI
chmod +x "$work/site/marker.cgi"
port=$(perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1:0")->sockport')
"$progdir/cgi-server" --port "$port" "$work/site" >"$work/server.log" 2>&1 &
server_pid=$!
serving() { perl -MIO::Socket::INET -e 'exit !IO::Socket::INET->new("127.0.0.1:'"$port"'")'; }
await "cgi-server on port $port" serving
address=http://127.0.0.1:$port/marker.cgi

main=
main_window() { main=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^KOR Velmora: ' 2>/dev/null | head -n 1); [ -n "$main" ]; }
start_editor() {
    (cd "$work" && exec "$progdir/ondrel") >"$work/ondrel.out" 2>"$work/ondrel$1.err" &
    ondrel_pid=$!
    await "the editor's main window" main_window
}
press() { timeout 10 xdotool windowfocus --sync "$1" key --delay 120 "${@:2}" || fail "could not press ${*:2} in $1"; }
# run_cgi: Program > Run as &CGI (above CGI Workbench, Compile to EXE and the three error-mark items), the address, Run CGI.
dialog=
cgi_dialog() { dialog=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^Run As CGI$' 2>/dev/null | head -n 1); [ -n "$dialog" ]; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
run_cgi() {
    press "$main" alt+p Up Up Up Up Up Up Return
    await "the Run As CGI dialog" cgi_dialog
    # The dialog takes the keyboard itself (through the window manager) once shown.
    await "the Run As CGI dialog to have the keyboard" active "$dialog"
    timeout 10 xdotool key --delay 120 ctrl+a || fail "could not select the address"
    timeout 10 xdotool type --delay 10 "$address" || fail "could not type the address"
    timeout 10 xdotool key Return || fail "could not press Return"
}
pages() { xdotool search --onlyvisible --name '^CGI round trip 42$' 2>/dev/null | wc -l; }
pages_are() { [ "$(pages)" = "$1" ]; }
browsers_of() { pgrep -P "$1" -x ondrel-browser; }
one_browser() { browser_pid=$(browsers_of "$ondrel_pid") && [ "$(wc -w <<<"$browser_pid")" = 1 ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# 1. Two windows, one browser program, no web engine in the editor.
ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
start_editor 1
run_cgi
t0=$(ms)
await "the first browser window with the script's page" pages_are 1
t1=$(ms)
run_cgi
t2=$(ms)
await "the second browser window with the script's page" pages_are 2
echo "e2e: Run CGI to the page's caption: first window $((t1 - t0)) ms (starts the browser program), second $(($(ms) - t2)) ms"
one_browser || fail "the editor has not one browser program as its child: '$(browsers_of "$ondrel_pid")'"
for window in $(xdotool search --onlyvisible --name '^CGI round trip 42$'); do
    [ "$(xdotool getwindowpid "$window")" = "$browser_pid" ] || fail "window $window does not belong to the browser program"
done
loaded=$(grep -oE '[^/ ]*(WebEngine|libLLVM|_dri\.so|libGLX_mesa)[^/ ]*$' "/proc/$ondrel_pid/maps" | sort -u)
[ -z "$loaded" ] || fail "the editor has loaded $(echo $loaded)"
grep -q libQt6WebEngineCore "/proc/$browser_pid/maps" || fail "the browser program has no web engine loaded"
pass "two browser windows show the CGI script's page, both in one browser program; the editor loads no web engine or OpenGL"

# 2. The editor ends by File > Exit: the browser program closes its windows and ends with it.
press "$main" alt+f x
await "the editor to end" gone "$ondrel_pid"
wait "$ondrel_pid"
ondrel_pid=
await "the browser program to end with the editor" gone "$browser_pid"
settings=$XDG_CONFIG_HOME/ondrel/ondrel.ini
grep -qE '^Browser%20Width=[0-9]+$' "$settings" && grep -qE '^Browser%20Height=[0-9]+$' "$settings" ||
    fail "the browser windows' size is not in the settings: $(cat "$settings")"
grep -q '^First%20Run=0$' "$settings" || fail "the editor's own keys are gone: $(cat "$settings")"
pass "File > Exit ends the browser program, whose windows' size is stored beside the editor's settings"

# 3. An editor killed outright takes its browser program along.
start_editor 2
run_cgi
await "a browser window in the second editor" pages_are 1
one_browser || fail "the second editor has not one browser program: '$(browsers_of "$ondrel_pid")'"
kill -KILL "$ondrel_pid"
wait "$ondrel_pid" 2>/dev/null
ondrel_pid=
await "the browser program to end with the killed editor" gone "$browser_pid"
await "its window to go" pages_are 0
pass "killing the editor ends its browser program"

echo "e2e: $passed passed, 0 failed"
