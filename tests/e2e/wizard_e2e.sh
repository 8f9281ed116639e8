#!/bin/bash
# End-to-end test of the code wizards on a real X server (Xvfb, no window manager), driven with
# xdotool through ondrel's own windows:
#   1. Options > Create Wizard makes a wizard from the script in the editor: one place marked
#      with "Wizard Question", its question, a description and a name; both files appear in
#      the program folder.
#   2. The chooser offered afterwards runs it; the answer fills the template and the result
#      appears in the scratchpad, which imports it into the editor; File > Save writes it.
#   3. perl -c accepts the filled script.
#   4. Under a window manager (openbox from here on): the creator opens with its title bar on the
#      screen, reopens exactly where the user dragged it (no walk at every opening), and closing
#      it with the close box (Alt+F4) while a question is typed gives the editor back.
#
#   wizard_e2e.sh [program-folder]
# Logs are kept on failure (or with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-wizard-e2e "ondrel_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

e2e_show_logs() {
    [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null && echo "e2e: screen in $work/screen.png" >&2
    [ -s "$work/ondrel.err" ] && { echo "--- ondrel.err:" >&2; cat "$work/ondrel.err" >&2; }
}

for tool in Xvfb xdotool perl openbox xprop xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$progdir/ondrel" ] || fail "no program at $progdir/ondrel (build first, or pass the program folder)"

cp -a "$progdir/." "$work/program" || fail "cannot copy $progdir"
program=$work/program

export XDG_CONFIG_HOME=$work/config HOME=$work/home QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
mkdir -p "$HOME"
e2e_later_start_settings "$XDG_CONFIG_HOME"

script=$work/greet.pl
printf 'use strict;\nmy $name = "NAME";\nprint "Hello, $name\\n";\n' >"$script"
filled=$work/filled.pl

e2e_start_xvfb 1280x1024x24

"$program/ondrel" "$script" >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!

found=
# find_window NAME-PATTERN: the newest visible window whose title matches, into $found.
find_window() { found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1); [ -n "$found" ]; }
# press_in WINDOW KEY...: presses keys in a window.
press_in() { local w=$1; shift; timeout 10 xdotool windowfocus --sync "$w" key --delay 120 "$@" || fail "could not press $* in $w"; }
typed() { timeout 10 xdotool windowfocus --sync "$1" type --delay 20 "$2" || fail "could not type $2"; }
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

wait_until "$stage_timeout" find_window "^KOR Velmora: " || fail "no main window within ${stage_timeout}s"
editor=$found

# 1. Create the wizard.
press_in "$editor" alt+o c # Options > &Create Wizard
wait_until "$stage_timeout" find_window "^Create Code Wizard$" || fail "the wizard creator did not open"
creator=$found
# Select NAME (line 2, after 'my $name = "'): the creator's activation sees the selection.
press_in "$editor" ctrl+Home Down Home
for _ in $(seq 12); do press_in "$editor" Right; done
press_in "$editor" shift+Right shift+Right shift+Right shift+Right
timeout 10 xdotool windowfocus --sync "$creator" mousemove --window "$creator" 3 3 || fail "cannot reach the creator"
sleep 0.3
# Buttons in keyboard order: Next Instruction, Load Script, Cancel, Wizard Question.
press_in "$creator" Tab Tab Tab space
typed "$creator" "Who is greeted?"
press_in "$creator" Return # Submit Question
# Focus left the hidden entry row for Cancel; Finish follows it.
press_in "$creator" Tab space
typed "$creator" "Greets someone"
press_in "$creator" Return # Continue
press_in "$creator" ctrl+a
typed "$creator" "greeter"
press_in "$creator" Return # Save Wizard
wait_until "$stage_timeout" find_window "^Velmora Editor$" || fail "no message after saving the wizard"
press_in "$found" Return
[ -f "$program/greeter.cw" ] && [ -f "$program/greeter.cw.tpl" ] || fail "greeter.cw and greeter.cw.tpl are not in the program folder"
grep -q 'Who is greeted?#' "$program/greeter.cw" || fail "the wizard file lacks the question: $(cat "$program/greeter.cw")"
grep -q '#VMRTAG#' "$program/greeter.cw.tpl" || fail "the template lacks the tag: $(cat "$program/greeter.cw.tpl")"
wait_until "$stage_timeout" gone "^Create Code Wizard$" || fail "the creator stayed open"
pass "the creator wrote greeter.cw and greeter.cw.tpl from the script"

# 2. Run it from the chooser it opened.
wait_until "$stage_timeout" find_window "^VMR Code Wizard$" || fail "the chooser was not offered"
chooser=$found
press_in "$chooser" Tab Tab Tab space # WizFile, Browse, Cancel, Next >>
wait_until "$stage_timeout" find_window "^Code Wizard$" || fail "the runner did not open"
runner=$found
typed "$runner" "World"
press_in "$runner" Tab space # Next >>
wait_until "$stage_timeout" find_window "^ScratchPad$" || fail "the scratchpad did not show the result"
scratchpad=$found
press_in "$scratchpad" alt+e i # Edit > &Import Into Editor
press_in "$editor" alt+f s # File > &Save: the editor is untitled, so the save dialog asks
wait_until "$stage_timeout" find_window "^Save" || fail "no save dialog"
typed "$found" "$filled"
press_in "$found" Return
wait_until "$stage_timeout" test -s "$filled" || fail "the filled script was not saved"
grep -qF 'my $name = "World";' "$filled" || fail "the script was not filled: $(cat "$filled")"
pass "running the wizard filled the template into the scratchpad, and it went into the editor"

# 3. perl accepts it.
output=$(perl -c "$filled" 2>&1) || fail "perl -c failed: $output"
pass "the filled script compiles"

# 4. With a window manager.
openbox --sm-disable >"$work/openbox.err" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until "$stage_timeout" wm_running || fail "openbox did not start: $(cat "$work/openbox.err")"
ini=$XDG_CONFIG_HOME/ondrel/ondrel.ini
frame=
# frame_of WINDOW: "X Y" of the window's frame into $frame, once the window manager framed it.
frame_of() {
    local extents left top x y
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
    [ -n "$extents" ] || return 1
    read -r left _ top _ <<<"$extents"
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
    frame="$((x - left)) $((y - top))"
}
# Openbox reparents the windows already shown: the editor takes keys again once it is framed
# and mapped.
framed_and_viewable() { frame_of "$1" && xwininfo -id "$1" | grep -q 'IsViewable'; }
wait_until "$stage_timeout" framed_and_viewable "$editor" || fail "openbox did not frame the editor"
stored_place() { grep -E '^CreateWiz%20(Left|Top)=' "$ini" | sort | tr '\n' ' '; }
# open_creator: Options > Create Wizard; the window into $creator, its frame into $frame.
open_creator() {
    press_in "$editor" alt+o c
    wait_until "$stage_timeout" find_window "^Create Code Wizard$" || fail "the wizard creator did not open"
    creator=$found
    wait_until "$stage_timeout" frame_of "$creator" || fail "the creator got no frame"
}
# close_box_creator: the window manager's close (Alt+F4), as the title bar's close box does.
close_box_creator() {
    timeout 10 xdotool windowactivate --sync "$creator" key alt+F4 || fail "could not close the creator"
    wait_until "$stage_timeout" gone "^Create Code Wizard$" || fail "the close box left the creator open"
}

open_creator
read -r x y <<<"$frame"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "the creator's frame is at $frame: its title bar is off the screen"
# Dragged by its title bar.
timeout 10 xdotool mousemove $((x + 60)) $((y + 8)) sleep 0.3 mousedown 1 sleep 0.3 mousemove $((x + 30)) $((y - 20)) \
    sleep 0.2 mousemove $((x - 40)) $((y - 70)) sleep 0.3 mouseup 1 || fail "could not drag the creator"
wait_until "$stage_timeout" eval '[ "$(frame_of "$creator" && echo "$frame")" != "$x $y" ]' || fail "the drag did not move the creator"
frame_of "$creator"
dragged=$frame
before=$(stored_place)
close_box_creator
wait_until "$stage_timeout" eval '[ "$(stored_place)" != "$before" ]' || fail "the creator's new place was not stored"
stored=$(stored_place)
for round in 1 2; do
    open_creator
    [ "$frame" = "$dragged" ] || fail "opening $round: the creator is at $frame, not where it was left ($dragged)"
    # The creator stores its place, and the store writes the file, as it closes: once it is
    # gone, the file holds what the closing stored.
    close_box_creator
    [ "$(stored_place)" = "$stored" ] || fail "opening $round: the stored place went from $stored to $(stored_place)"
done
pass "the creator opens where it was dragged, and its place stays exact over openings"

# The close box while a question is typed: the editor takes keys again, and File > Save works.
open_creator
press_in "$editor" ctrl+Home shift+End
timeout 10 xdotool windowfocus --sync "$creator" mousemove --window "$creator" 3 3 || fail "cannot reach the creator"
sleep 0.3
press_in "$creator" Tab Tab Tab space # Wizard Question: the editor is disabled while the question is typed
close_box_creator
press_in "$editor" ctrl+End
typed "$editor" "# edited after the creator closed"
press_in "$editor" alt+f s
wait_until "$stage_timeout" grep -q '^# edited after the creator closed' "$filled" ||
    fail "the editor did not take keys or File > Save after the close box: $(cat "$filled")"
grep -q '#VMRTAG#' "$filled" || fail "the marked place lost its tag: $(cat "$filled")"
pass "the close box while a question is typed gives the editor back its keys and File menu"

echo "e2e: $passed passed, 0 failed"
