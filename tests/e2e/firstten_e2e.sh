#!/bin/bash
# A new user's first ten minutes with ondrel, end to end on a real X server (Xvfb) with a real
# window manager (openbox), driven with xdotool as a user would: keys, menus, a few clicks.
#
#   firstten_e2e.sh [program-folder]
#
#   1. First start from a copied program folder with empty settings: Tip of the Day, Welcome,
#      then the main window.
#   2. File > Open through the file dialog: the path typed, Return.
#   3. Options > Refresh Color Coding > Whole script: keywords turn blue and green on screen.
#   4. Tools > Shortcuts: Ctrl+D puts "die;" in.
#   5. Edit > Replace: both fields, Search Entire File, Replace All.
#   6. Program > Run: the script runs in a terminal (xterm, logged) and waits for Enter.
#   7. Tools > Import HTML File (F6): an HTML fragment converted with a print statement and
#      imported into the editor.
#   8. Tools > Sub Library (F4): a routine of the starter library inserted.
#   9. Tools > Code Wizard (F7): a delivered wizard run, its result imported from the scratchpad.
#  10. Tools > View: both palettes; one button on each (Scratch Pad, Check Syntax); they stay
#      above the main window; the file palette is moved.
#  11. File > Print on a desktop without a print queue: to a PDF file named in the dialog.
#  12. File > Save: the file holds every edit above and perl compiles it.
#  13. File > Exit ends the program (with the library window still open); a second start shows
#      the palettes where they were left and the script first under File > Recent.
# Windows are awaited by polling with deadlines; logs and screenshots are kept on failure (or
# with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-firstten-e2e "ondrel_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-30}

e2e_show_logs() {
    [ -n "${DISPLAY:-}" ] && import -window root "$work/screen.png" 2>/dev/null && echo "e2e: screen in $work/screen.png" >&2
    for log in "$work"/program/*.log "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

for tool in Xvfb openbox xdotool xprop xclip xterm perl import convert pdftotext; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
e2e_copy_program "$progdir"
e2e_logging_terminals

# Everything the user owns starts empty, under the work folder. No print queue is reachable.
export XDG_CONFIG_HOME=$work/config HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb CUPS_SERVER=$work/no-cups.sock
unset SESSION_MANAGER
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
ini=$XDG_CONFIG_HOME/ondrel/ondrel.ini

mkdir -p "$work/my scripts"
script="$work/my scripts/first.pl"
printf '#!/usr/bin/perl\nuse strict;\nmy $greeting = "Hello";\nprint "$greeting, world\\n";\nexit 0 if @ARGV;\n' >"$script"
fragment=$work/fragment.html
printf '<p>Price: $5 & <b>"cheap"</b></p>' >"$fragment"

e2e_start_xvfb 1280x1024x24
openbox --sm-disable >"$work/openbox.err" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
await "openbox managing the screen" wm_running

found=
# find_window PATTERN: the newest visible window whose title matches, into $found.
find_window() { found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1); [ -n "$found" ]; }
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# window WHAT PATTERN: waits for the window; its id is in $found.
window() { wait_until "$stage_timeout" find_window "$2" || fail "$1: no window \"$2\" within ${stage_timeout}s"; }
# press WINDOW KEY... / typed WINDOW TEXT: keys and text in a window that gets the focus first.
press() { local w=$1; shift; timeout 10 xdotool windowfocus --sync "$w" key --delay 120 "$@" || fail "could not press $* in $w"; }
typed() { timeout 10 xdotool windowfocus --sync "$1" type --delay 15 "$2" || fail "could not type $2"; }
# answer_message WHAT: Return in the editor's message box, which must then go.
answer_message() {
    window "$1" '^Velmora Editor$'
    press "$found" Return
    wait_until "$stage_timeout" gone '^Velmora Editor$' || fail "$1: the message box stayed"
}

# editor_has WHAT TEXT: the editor's text, as Edit > Select All and Edit > Copy put it on the
# clipboard (line ends as LF), comes to hold TEXT; it is left in $clip_text, and the caret at the
# end of the script.
clip_text=
clipboard_has() { clip_text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r') && grep -qF -- "$1" <<<"$clip_text"; }
editor_has() { # WHAT TEXT
    press "$main" alt+e s alt+e o
    wait_until "$stage_timeout" clipboard_has "$2" || fail "$1: the editor's text lacks \"$2\"; it is:
$clip_text"
    press "$main" ctrl+End
}
log_has() { grep -qF -- "$2" "$1" 2>/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# close_terminal WHAT LOG: Enter in the xterm that logs to LOG; it must then end.
terminal_pid= terminal=
find_terminal() {
    local cmdline
    terminal_pid=
    for cmdline in /proc/[0-9]*/cmdline; do
        tr '\0' ' ' <"$cmdline" 2>/dev/null | grep -qF -- "-lf $1 " && { terminal_pid=${cmdline//[^0-9]/}; break; }
    done
    [ -n "$terminal_pid" ] && terminal=$(xdotool search --onlyvisible --pid "$terminal_pid" 2>/dev/null | head -n 1) && [ -n "$terminal" ]
}
close_terminal() {
    wait_until "$stage_timeout" find_terminal "$2" || fail "$1: no terminal window logging to $2"
    press "$terminal" Return
    await "$1: the terminal closing on Enter" ended "$terminal_pid"
}
# await_exit WHAT: the editor ends, successfully.
await_exit() {
    await "$1 ending the program" ended "$ondrel_pid"
    wait "$ondrel_pid"
    local status=$?
    ondrel_pid=
    [ "$status" = 0 ] || fail "$1: the program ended with status $status"
}

# 1. First start: the tip, the welcome window, the main window.
(cd "$work" && exec "$program/ondrel") >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!
window "first start" '^Tip of the Day$'
press "$found" Return
window "first start" '^Welcome$'
press "$found" Return
window "first start" '^KOR Velmora: Untitled$'
main=$found
pass "the first start led through Tip of the Day and Welcome to the main window"

# 2. File > Open, the path typed into the dialog.
press "$main" alt+f o
window "File > Open" '^Open$'
typed "$found" "$script"
press "$found" Return
wait_until "$stage_timeout" find_window "^KOR Velmora: $script\$" || fail "File > Open: the title does not name $script"
pass "File > Open opened the script typed into the file dialog"

# 3. Colour coding: "print" turns blue, "$" and "@" green; before, the text is black on white.
# coloured_pixels: counts of clearly blue and clearly green pixels in the top left of the text
# (below the tool bar; txt lines read "x,y: (r,g,b) ...").
coloured_pixels() {
    import -window "$main" "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop 640x240+0+52 +repage -depth 8 txt:- | awk -F'[(),]+' '
        NR > 1 { r = $3; g = $4; b = $5
                 if (b >= 160 && r <= 90 && g <= 90) blue++
                 if (g >= 100 && g - r >= 80 && b <= 90) green++ }
        END { print blue + 0, green + 0 }'
}
colour_shows() { read -r blue green < <(coloured_pixels) && [ "$blue" -ge 10 ] && [ "$green" -ge 10 ]; }
read -r blue green < <(coloured_pixels)
[ "$blue" = 0 ] && [ "$green" = 0 ] || fail "colour before Refresh Color Coding: $blue blue, $green green pixels"
press "$main" alt+o r w
wait_until "$stage_timeout" colour_shows || fail "Refresh Color Coding: no blue and green keywords on screen (see $work/shot.png)"
pass "Refresh Color Coding > Whole script coloured the keywords on screen ($blue blue, $green green pixels)"

# 4. The snippet key.
press "$main" ctrl+End ctrl+d
editor_has "Ctrl+D" $'exit 0 if @ARGV;\ndie;'
pass "Ctrl+D put \"die;\" at the caret"

# 5. Replace All over the whole file.
press "$main" alt+e r
window "Edit > Replace" '^Search/Find$'
find=$found
typed "$find" Hello
press "$find" Tab
typed "$find" Howdy
press "$find" Tab Tab space Tab Tab Tab space # Search Entire File; Find Next, Replace Next, Replace All
answer_message "Replace All"
press "$find" Escape
wait_until "$stage_timeout" gone '^Search/Find$' || fail "Esc did not hide the Search/Find window"
editor_has "Replace All" 'my $greeting = "Howdy";'
grep -qF Hello <<<"$clip_text" && fail "Replace All left a \"Hello\": $clip_text"
pass "Replace All changed \"Hello\" to \"Howdy\""

# 6. Program > Run: the unsaved text in the terminal; Enter closes it.
press "$main" alt+p u Return # R&un, the first of the two "u" items
wait_until "$stage_timeout" log_has "$program/run.log" "Press Enter to close this window." ||
    fail "Program > Run: the terminal does not show run.bat waiting for Enter"
log_has "$program/run.log" "Howdy, world" || fail "Program > Run: the terminal lacks the script's output"
log_has "$program/run.log" "Died at" || fail "Program > Run: the terminal lacks the die from Ctrl+D"
close_terminal "Program > Run" "$program/run.log"
pass "Program > Run ran the edited text in a terminal, which closed on Enter"

# 7. Import HTML: convert with a print statement, then Import Into Editor.
press "$main" ctrl+End Return F6
window "Import HTML" '^DRAXIL For Windows$'
draxil=$found
typed "$draxil" "$fragment"
# Back from the file field: Done, Cancel, Copy To Clipboard, Import Into Editor, Process HTML,
# Add \n" (ticked), Add print statement (ticked).
press "$draxil" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space shift+Tab space
press "$draxil" alt+c p Tab Tab Tab space # Conversion > Process HTML; Import Into Editor
press "$draxil" Escape
wait_until "$stage_timeout" gone '^DRAXIL For Windows$' || fail "Esc did not close the import window"
editor_has "Import HTML" 'print "<p>Price: \$5 & <b>\"cheap\"</b></p>\n";'
pass "the HTML fragment was converted to a print statement and imported"

# 8. The Subroutine Library: its first routine inserted; the window is left open.
press "$main" Return F4
window "Sub Library" '^Perl: Record +1 of'
press "$found" shift+Tab shift+Tab space # back from Routine Name: Close Library, Insert Routine
editor_has "Insert Routine" $'sub trim {\n    my ($text) = @_;'
pass "Insert Routine put the library's first routine into the script"

# 9. A delivered wizard, its result taken from the scratchpad.
press "$main" Return F7
window "Code Wizard" '^VMR Code Wizard$'
typed "$found" "$program/File Loop.cw"
press "$found" Tab Tab Tab space # Browse, Cancel, Next >>
window "Code Wizard" '^Code Wizard$'
runner=$found
typed "$runner" "Counts the TODO lines"
press "$runner" Tab space
typed "$runner" "TODO"
press "$runner" Tab space
window "Code Wizard" '^ScratchPad$'
scratchpad=$found
press "$scratchpad" alt+e i # Edit > Import Into Editor
editor_has "the wizard's result" 'my $pattern = eval { qr/$pattern_text/ }'
[[ $clip_text == *$'\nCounts the TODO lines\nEND_OF_PURPOSE\n'*$'\nTODO\nEND_OF_PATTERN\n'* ]] || fail "the wizard's answers are not in the script"
press "$scratchpad" alt+f e # File > Exit
wait_until "$stage_timeout" gone '^ScratchPad$' || fail "the scratchpad did not close"
pass "the File Loop wizard filled its template, imported from the scratchpad"

# 10. The palettes: one button each, above the main window; the file palette moved.
# show_palettes WHAT: Tools > View, both palettes; their windows in $file_box and $prog_box. The
# file palette's title shows the line being edited once there is one.
show_palettes() {
    press "$main" alt+t v f
    window "$1: File/Edit ToolBox" '^(ToolBox|Line:[0-9]+)$'
    file_box=$found
    press "$main" alt+t v p
    window "$1: Program ToolBox" '^Program$'
    prog_box=$found
}
show_palettes "Tools > View"
# click_cell PALETTE INDEX: clicks the button in that cell (two columns, 360 twips apart).
click_cell() {
    local width
    width=$(xdotool getwindowgeometry "$1" | awk '/Geometry:/ { split($2, s, "x"); print s[1] }')
    read -r x y < <(awk -v w="$width" -v i="$2" 'BEGIN { px = w / 705; printf "%d %d\n", ((i % 2) * 360 + 172) * px, (int(i / 2) * 360 + 165) * px }')
    timeout 10 xdotool mousemove --window "$1" "$x" "$y" click 1 || fail "could not click cell $2 of $1"
}
click_cell "$file_box" 8 # Scratch Pad
window "the ToolBox's Scratch Pad" '^ScratchPad$'
click_cell "$prog_box" 2 # Check Syntax
wait_until "$stage_timeout" log_has "$program/syntax.log" "syntax OK" ||
    fail "the Program palette's Check Syntax: the terminal does not show perl's verdict"
close_terminal "Check Syntax" "$program/syntax.log"
# above WINDOW: the window is stacked above the main window.
above() {
    local stack at_box at_main
    stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^.*# //; s/, /\n/g') # bottom first, in hex
    at_box=$(grep -nxF "$(printf '0x%x' "$1")" <<<"$stack" | cut -d: -f1)
    at_main=$(grep -nxF "$(printf '0x%x' "$main")" <<<"$stack" | cut -d: -f1)
    [ -n "$at_box" ] && [ -n "$at_main" ] && [ "$at_box" -gt "$at_main" ]
}
timeout 10 xdotool windowactivate --sync "$main" 2>/dev/null || fail "could not activate the main window"
for box in "$file_box" "$prog_box"; do
    wait_until "$stage_timeout" above "$box" || fail "palette $box is not above the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
done
where() { xdotool getwindowgeometry "$1" | awk '/Position:/ { print $2 }'; }
file_box_was=$(where "$file_box")
prog_box_at=$(where "$prog_box")
xdotool windowmove "$file_box" 700 300 || fail "could not move the file palette"
moved() { [ "$(where "$file_box")" != "$file_box_was" ]; }
wait_until "$stage_timeout" moved || fail "the file palette did not move"
file_box_at=$(where "$file_box")
pass "both palettes show, their buttons work, they stay above the main window, and one moved"

# 11. Print with no print queue: the Print window opens, its Print asks for a PDF file, and the
# script is printed there.
pdf="$work/my scripts/first.pdf"
press "$main" alt+f Up Up Return # Print, above E&xit
window "File > Print" '^Print$'
press "$found" space # Print has the focus
window "File > Print" '^No printer is set up: print to a PDF file$'
typed "$found" "$pdf"
press "$found" Return
wait_until "$stage_timeout" gone '^Print$' || fail "Print did not end"
pdf_has() { pdftotext "$pdf" - 2>/dev/null | grep -qF -- "$1"; }
wait_until "$stage_timeout" pdf_has 'sub trim' || fail "File > Print: $pdf does not hold the script"
pass "File > Print without a print queue printed the script to the PDF file named"

# 12. Save: every edit is in the file, which perl accepts.
before=$(stat -c %Y.%s "$script")
press "$main" alt+f s
saved() { [ "$(stat -c %Y.%s "$script")" != "$before" ] && grep -qF 'my $pattern = eval { qr/$pattern_text/ }' "$script"; }
wait_until "$stage_timeout" saved || fail "File > Save did not write the script"
for line in 'my $greeting = "Howdy";' 'die;' 'print "<p>Price: \$5 & <b>\"cheap\"</b></p>' 'sub trim {' \
    'Counts the TODO lines' 'END_OF_PATTERN' 'my $pattern = eval { qr/$pattern_text/ }'; do
    grep -qF -- "$line" "$script" || fail "the saved script lacks \"$line\": $(cat "$script")"
done
grep -q $'\r' "$script" && fail "the saved script gained CR line ends"
output=$(perl -c "$script" 2>&1) || fail "perl -c rejects the saved script: $output"
pass "File > Save wrote every edit, with LF line ends, and perl compiles it"

# 13. Exit, start again: the palettes where they were left, the script first under Recent.
press "$main" alt+f x
await_exit "File > Exit"
keys_of() { awk -v s="[$1]" '/^\[/ { in_s = ($0 == s); next } in_s && NF' "$ini"; }
keys_of Locations | grep -qx 'File%20Box%20Left=10500' && keys_of Locations | grep -qx 'File%20Box%20Top=4500' ||
    fail "[Locations] does not hold the moved palette (700, 300 pixels): $(keys_of Locations)"
keys_of Options | grep -qxF "Recent1=$script" || fail "Recent1 is not the script: $(keys_of Options)"

(cd "$work" && exec "$program/ondrel") >"$work/ondrel2.out" 2>"$work/ondrel2.err" &
ondrel_pid=$!
# The tip and the welcome window come again: their preferences are still on.
window "second start" '^Tip of the Day$'
press "$found" Return
window "second start" '^Welcome$'
press "$found" Return
window "second start" '^KOR Velmora: Untitled$'
main=$found
show_palettes "second start"
[ "$(where "$file_box")" = "$file_box_at" ] || fail "the file palette came back at $(where "$file_box"), not $file_box_at"
[ "$(where "$prog_box")" = "$prog_box_at" ] || fail "the program palette came back at $(where "$prog_box"), not $prog_box_at"
press "$main" alt+f Down Down Down Down Down Right Return # Recent, its first item
wait_until "$stage_timeout" find_window "^KOR Velmora: $script\$" || fail "File > Recent's first item did not open $script"
press "$main" alt+f x
await_exit "File > Exit after the second start"
pass "after Exit, a new start shows the palettes where they were left and opens the script from File > Recent"

echo "e2e: $passed passed, 0 failed"
