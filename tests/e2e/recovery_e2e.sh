#!/bin/bash
# End-to-end test of the recovery copies on a real X server (Xvfb, with openbox when installed),
# driven with xdotool, from a copied program folder with temporary XDG folders:
#   1. Editor A opens a Windows-1252 script with CR LF line ends; text with characters outside
#      ASCII is typed, and A's recovery copy appears holding it.
#   2. Editor B, started while A runs, offers nothing and leaves A's copy alone.
#   3. A is killed (SIGKILL). A FIFO named like another copy of A's lies in the folder. Editor C
#      starts all the same, says the FIFO cannot be restored and sets it aside, and offers the
#      copy; Restore starts editor D with the text under the script's caption; File > Save in D
#      writes the script byte for byte in its own encoding and line ends, and the copy is gone.
#
#   recovery_e2e.sh [program-folder]
# Logs are kept on failure (or with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-recovery-e2e "d_pid c_pid b_pid a_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

e2e_show_logs() {
    [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null && echo "e2e: screen in $work/screen.png" >&2
    echo "--- recovery folder:" >&2
    ls -la "$recovery" >&2 2>/dev/null
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

for tool in Xvfb xdotool setxkbmap xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$progdir/ondrel" ] || fail "no program at $progdir/ondrel (build first, or pass the program folder)"

cp -a "$progdir/." "$work/program" || fail "cannot copy $progdir"
program=$work/program

export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state HOME=$work/home QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
recovery=$XDG_STATE_HOME/velmora/recovery
mkdir -p "$HOME"
e2e_later_start_settings "$XDG_CONFIG_HOME"

script="$work/my scripts/latin.pl"
mkdir -p "$work/my scripts"
printf 'my $s = "caf\xe9";\r\n' >"$script"
# What File > Save is to write after the typing: Windows-1252, CR LF, one final line end.
printf 'my $s = "caf\xe9";\r\nprint "\xe4\xf6\xfc \xdf";\r\n' >"$work/expected.pl"

e2e_start_xvfb 1280x1024x24
# A keyboard with ä, ö, ü and ß on keys of their own: xdotool types characters missing from the
# keyboard by remapping a spare key for a moment, and a client can read that key after the
# mapping is undone and lose the character.
setxkbmap -layout de || fail "setxkbmap could not set a German keyboard"
if command -v openbox >/dev/null; then
    openbox --sm-disable >"$work/openbox.err" 2>&1 &
    wm_pid=$!
    # Programs started while openbox sets itself up can miss their first map; wait for it.
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    await "openbox" wm_ready
fi

found=
# window_of PID TITLE-PATTERN: the visible window of that process whose title matches, into $found.
window_of() { found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1); [ -n "$found" ]; }
keys() { local w=$1; shift; timeout 10 xdotool windowfocus --sync "$w" key --delay 120 "$@" || fail "could not press $* in $w"; }
typed() { timeout 10 xdotool windowfocus --sync "$1" type --delay 40 "$2" || fail "could not type $2"; }
copies() { ls "$recovery" 2>/dev/null | grep -E '\.(recovery|claimed)$'; }
copy_of() { ls "$recovery"/"$1"-*.recovery 2>/dev/null | head -n 1; }
holds_typed() { local f; f=$(copy_of "$1") && grep -qF 'print "äöü ß";' "$f"; }
no_offer() { ! xdotool search --onlyvisible --name '^Recover Unsaved Text$' >/dev/null 2>&1; }
saved_as_expected() { cmp -s "$script" "$work/expected.pl"; }
no_copies() { [ -z "$(copies)" ]; }

# 1. A: the script, typed text, the copy.
"$program/ondrel" "$script" >"$work/a.out" 2>"$work/a.err" &
a_pid=$!
await "editor A's window" window_of "$a_pid" "^KOR Velmora: "
a_window=$found
keys "$a_window" ctrl+End
typed "$a_window" 'print "äöü ß";'
await "A's recovery copy with the typed text" holds_typed "$a_pid"
a_copy=$(copy_of "$a_pid")
pass "A keeps a recovery copy of the typed text"

# 2. B starts while A runs: no offer, A's copy untouched.
"$program/ondrel" >"$work/b.out" 2>"$work/b.err" &
b_pid=$!
await "editor B's window" window_of "$b_pid" "^KOR Velmora: Untitled$"
b_window=$found
# An offer is shown at start-up, before B reads its first key: once B has opened Edit > Replace
# for a key pressed now, an offer would be on the screen already (mapped in the order shown).
keys "$b_window" alt+e r
await "B's Search/Find window" window_of "$b_pid" "^Search/Find$"
no_offer || fail "B offered a copy while its editor was running"
[ -f "$a_copy" ] || fail "B took A's copy $a_copy: $(copies | paste -sd ' ')"
kill "$b_pid" && wait "$b_pid" 2>/dev/null
b_pid=
pass "an editor started beside a running one does not offer its copy"

# 3. A dies; C offers the copy; Restore brings up D, whose save writes the script.
kill -KILL "$a_pid"
wait "$a_pid" 2>/dev/null
a_ended=$a_pid
a_pid=
[ -f "$a_copy" ] || fail "A's copy went with A"
fifo=$recovery/$a_ended-fifo.recovery
mkfifo "$fifo" || fail "cannot make $fifo"
"$program/ondrel" >"$work/c.out" 2>"$work/c.err" &
c_pid=$!
await "C's message about the damaged copy" window_of "$c_pid" "^Velmora Editor$"
keys "$found" Return
[ -p "$fifo.damaged" ] && [ ! -e "$fifo" ] || fail "the FIFO was not set aside: $(ls "$recovery" | paste -sd ' ')"
pass "a FIFO among the copies is told about and set aside, and does not hold up the start"
await "C's offer" window_of "$c_pid" "^Recover Unsaved Text$"
offer=$found
[ -f "$a_copy" ] && fail "C offers the copy but has not claimed it"
keys "$offer" Return # Restore, the default button
d_window=
restored_window() {
    local w
    for w in $(xdotool search --onlyvisible --name "^KOR Velmora: $script\$" 2>/dev/null); do
        [ "$(xdotool getwindowpid "$w" 2>/dev/null)" != "$c_pid" ] && { d_window=$w; return 0; }
    done
    return 1
}
await "an editor with the restored script" restored_window
d_pid=$(xdotool getwindowpid "$d_window")
await "C's offer to close" no_offer
keys "$d_window" alt+f s # File > &Save
await "the script saved from the restored text" saved_as_expected
pass "Restore brought the typed text back under the script's name, and Save wrote it byte for byte"
await "no copies left after the save" no_copies
pass "the save removed the copy"

echo "e2e: $passed passed, 0 failed"
