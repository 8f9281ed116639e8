#!/bin/bash
# End-to-end test of perl's messages as marks, under openbox on Xvfb with the real perl and xterm:
#
#   marks_e2e.sh [program-folder]
#
#   1. A saved script with a syntax error on line 7: Program > Check Syntax > Whole Script shows
#      perl's message in the terminal as always; F8 then puts the caret at the start of line 7
#      (text typed there lands on line 7 of the saved file).
#   2. A script that dies on line 4: Program > Run, then F8 puts the caret on line 4.
# The terminal's log is read back; files are awaited by polling with a deadline.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-marks-e2e "ondrel_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

e2e_show_logs() {
    for log in "$work"/program/*.log "$work/ondrel.err"; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

log_matches() { grep -qE -- "$2" "$1" 2>/dev/null; }
line_is() { [ "$(sed -n "$2p" "$1" 2>/dev/null)" = "$3" ]; }

for tool in Xvfb openbox xdotool xprop xterm perl; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
e2e_copy_program "$progdir"
e2e_logging_terminals

e2e_start_desktop 1280x1024

mkdir -p "$work/scripts"
broken=$work/scripts/broken.pl
printf '%s\n' 'use strict;' 'use warnings;' 'my $a = 1;' 'my $b = 2;' 'print $a + $b, "\n";' \
    'print "more\n";' 'my $c = ;' 'print "end\n";' >"$broken"

main=
main_window() { main=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^KOR Velmora: ' 2>/dev/null | head -n 1); [ -n "$main" ]; }
(cd "$work/scripts" && exec "$program/ondrel" "$broken") >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!
await "the editor's main window" main_window
press() { timeout 10 xdotool windowfocus --sync "$main" key --delay 120 "$@" || fail "could not press $*"; }
typed() { timeout 10 xdotool windowfocus --sync "$main" type --delay 20 "$1" || fail "could not type $1"; }

# 1. Check the syntax, then F8.
press alt+p s w # Program > Check &Syntax > &Whole Script
wait_until "$stage_timeout" log_matches "$program/syntax.log" 'syntax error at VMR\.[A-Za-z0-9]{6}\.TMP line 7' ||
    fail "Check Syntax: the terminal does not show perl's syntax error on line 7"
wait_until "$stage_timeout" log_matches "$program/syntax.log" 'Press Enter to close this window' ||
    fail "Check Syntax: the terminal does not wait for Enter"
pass "Check Syntax showed perl's message in the terminal"
# The marks come when the folder watch reports the messages file; F8 until the caret moved.
await "the editor's window to have the keyboard again" xdotool windowactivate --sync "$main"
marked() {
    press ctrl+Home F8
    typed '#7'
    press alt+f s # File > &Save
    line_is "$broken" 7 '#7my $c = ;' && return 0
    press ctrl+z ctrl+z ctrl+z
    return 1
}
wait_until "$stage_timeout" marked || fail "F8 did not put the caret at the start of line 7: $(cat "$broken")"
pass "F8 put the caret on the line perl named"

# 2. A run that dies on line 4, in an editor started on it after this one ends.
press alt+f x # File > E&xit, with everything saved
wait_until "$stage_timeout" sh -c '! kill -0 '"$ondrel_pid"' 2>/dev/null'
wait "$ondrel_pid" 2>/dev/null
broken=$work/scripts/dies.pl
printf '%s\n' 'print "a\n";' 'print "b\n";' 'print "c\n";' 'die "stop here";' 'print "never\n";' >"$broken"
(cd "$work/scripts" && exec "$program/ondrel" "$broken") >>"$work/ondrel.out" 2>>"$work/ondrel.err" &
ondrel_pid=$!
await "the editor's main window" main_window
press alt+p u Return # Program > R&un
wait_until "$stage_timeout" log_matches "$program/run.log" 'stop here at VMR\.[A-Za-z0-9]{6}\.TMP line 4\.' ||
    fail "Run: the terminal does not show the die on line 4"
await "the editor's window to have the keyboard again" xdotool windowactivate --sync "$main"
died() {
    press ctrl+Home F8
    typed '#4'
    press alt+f s
    line_is "$broken" 4 '#4die "stop here";' && return 0
    press ctrl+z ctrl+z ctrl+z
    return 1
}
wait_until "$stage_timeout" died || fail "F8 did not put the caret on line 4 after the run: $(cat "$broken")"
pass "F8 after a run put the caret on the line the script died on"

echo "e2e: $passed passed, 0 failed"
