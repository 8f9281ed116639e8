#!/bin/bash
# End-to-end test of the CGI workbench, under openbox on Xvfb with the real perl and the browser
# program:
#
#   cgiworkbench_e2e.sh [program-folder]
#
#   A saved script that greets the name in its query: Ctrl+Shift+W opens the workbench with the
#   keyboard in the query field; "name=Ann" and Enter run it, and the caption ends "- Hello Ann".
#   The page is shown by the browser program, in a window of its own.
# Windows are awaited by polling with a deadline.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-cgiworkbench-e2e "ondrel_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-30}

e2e_show_logs() {
    [ -s "$work/ondrel.err" ] && { echo "--- $work/ondrel.err:" >&2; tail -n 40 "$work/ondrel.err" >&2; }
}

for tool in Xvfb openbox xdotool pgrep perl; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
e2e_copy_program "$progdir"

e2e_start_desktop 1280x1024

mkdir -p "$work/scripts"
script=$work/scripts/hello.pl
cat >"$script" <<'PERL'
#!/usr/bin/perl
use strict;
my ($name) = ($ENV{QUERY_STRING} || '') =~ /(?:^|&)name=([^&]*)/;
$name = 'nobody' unless defined $name;
print "Content-Type: text/html\n\n";
print "<html><head><title>Hello $name</title></head><body><h1>Hello $name</h1></body></html>\n";
PERL

main=
main_window() { main=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^KOR Velmora: ' 2>/dev/null | head -n 1); [ -n "$main" ]; }
bench=
bench_window() { bench=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name "^CGI Workbench: hello\\.pl$1\$" 2>/dev/null | head -n 1); [ -n "$bench" ]; }
(cd "$work/scripts" && exec "$program/ondrel" "$script") >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!
await "the editor's main window" main_window
timeout 10 xdotool windowfocus --sync "$main" key --delay 120 ctrl+shift+w || fail "could not press Ctrl+Shift+W"
await "the workbench's window" bench_window ''
pass "Ctrl+Shift+W opened the workbench"

# The keyboard is in the query field: what is typed there, then Enter, runs.
await "the workbench to have the keyboard" xdotool windowactivate --sync "$bench"
timeout 10 xdotool type --delay 20 'name=Ann' || fail "could not type into the workbench"
timeout 10 xdotool key Return || fail "could not press Enter"
await "the caption ending \"- Hello Ann\"" bench_window ' - Hello Ann'
pass "name=Ann ran the script: the caption ends \"- Hello Ann\""

# The page is shown by the browser program, in a window of its own.
page_window() {
    local pid
    pid=$(pgrep -P "$ondrel_pid" -x ondrel-browser | head -n 1)
    [ -n "$pid" ] && xdotool search --all --onlyvisible --pid "$pid" --name '^CGI Workbench Page: hello\.pl$' >/dev/null 2>&1
}
await "the page window of the browser program" page_window
pass "the browser program shows the page"

echo "e2e: $passed passed, 0 failed"
