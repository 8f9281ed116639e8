#!/bin/bash
# End-to-end test of Tools > Tidy Script, under openbox on Xvfb with the real perltidy:
#
#   tidy_e2e.sh [program-folder]
#
#   A saved script written untidily, with a .perltidyrc beside it and a Windows-1252 character:
#   Tools > Tidy Script through the menu's keys, then File > Save; the file then holds exactly
#   the bytes perltidy -st -se gives for the old file in that folder. Ctrl+Z and Save then give
#   back the old bytes.
# Files are awaited by polling with a deadline.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-tidy-e2e "ondrel_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

e2e_show_logs() {
    [ -s "$work/ondrel.err" ] && { echo "--- $work/ondrel.err:" >&2; cat "$work/ondrel.err" >&2; }
}

for tool in Xvfb openbox xdotool xprop perltidy; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
e2e_copy_program "$progdir"

e2e_start_desktop 1280x1024

mkdir -p "$work/scripts"
script=$work/scripts/messy.pl
printf '%s\n' 'use strict;' 'my %h=(a=>1,bb=>2);' \
    'for my $k(sort keys %h){print "$k=$h{$k} caf'$'\xe9''\n";if($k eq "a"){print 1}}' \
    'sub f{my($x,$y)=@_;return $x+$y}' >"$script"
printf '%s\n' '-i=2' '-ce' >"$work/scripts/.perltidyrc"
cp "$script" "$work/before.pl"
(cd "$work/scripts" && perltidy -st -se <"$script" >"$work/expected.pl") || fail "perltidy could not tidy the script"
cmp -s "$work/expected.pl" "$script" && fail "the script is tidy already; the test would show nothing"

main=
main_window() { main=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^KOR Velmora: ' 2>/dev/null | head -n 1); [ -n "$main" ]; }
(cd "$HOME" && exec "$program/ondrel" "$script") >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!
await "the editor's main window" main_window
press() { timeout 10 xdotool windowfocus --sync "$main" key --delay 120 "$@" || fail "could not press $*"; }

press alt+t t Return # Tools > &Tidy Script
# perltidy runs off the event thread: save until the file holds its output.
tidied() { press alt+f s; cmp -s "$script" "$work/expected.pl"; }
wait_until "$stage_timeout" tidied ||
    fail "after Tidy and Save the file is not perltidy's output: $(diff "$work/expected.pl" "$script" | head -20)"
pass "Tidy through the menu, then Save: the file holds perltidy's bytes"

press ctrl+z
restored() { press alt+f s; cmp -s "$script" "$work/before.pl"; }
wait_until "$stage_timeout" restored || fail "Ctrl+Z after Tidy did not give back the script: $(diff "$work/before.pl" "$script" | head -20)"
pass "one Ctrl+Z gave back the untidy script"

echo "e2e: $passed passed, 0 failed"
