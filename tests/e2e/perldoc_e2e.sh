#!/bin/bash
# End-to-end test of Help > Perl Documentation under openbox on Xvfb with the real perl:
#
#   perldoc_e2e.sh [program-folder]
#
#   F1 with the caret in "substr" opens the window "Perl Documentation: substr", centred over the
#   editor; Esc closes it and the editor has the keyboard again: text typed next lands at the
#   caret (read back from the saved file).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-perldoc-e2e "ondrel_pid wm_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}

e2e_show_logs() {
    [ -s "$work/ondrel.err" ] && { echo "--- $work/ondrel.err:" >&2; cat "$work/ondrel.err" >&2; }
}

for tool in Xvfb openbox xdotool perl; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
e2e_copy_program "$progdir"

e2e_start_desktop 1280x1024

mkdir -p "$work/scripts"
script=$work/scripts/doc.pl
printf '%s\n' 'my $s = substr($ARGV[0], 1);' 'print $s;' >"$script"

main=
docs=
main_window() { main=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^KOR Velmora: ' 2>/dev/null | head -n 1); [ -n "$main" ]; }
docs_window() { docs=$(xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^Perl Documentation: substr$' 2>/dev/null | head -n 1); [ -n "$docs" ]; }
docs_gone() { ! xdotool search --all --onlyvisible --pid "$ondrel_pid" --name '^Perl Documentation: ' >/dev/null 2>&1; }
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]; }
(cd "$work/scripts" && exec "$program/ondrel" "$script") >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!
await "the editor's main window" main_window
press() { timeout 10 xdotool windowfocus --sync "$1" key --delay 80 "${@:2}" || fail "could not press ${*:2}"; }

press "$main" ctrl+Home Right Right Right Right Right Right Right Right Right Right F1
await "the window Perl Documentation: substr" docs_window
pass "F1 on substr opened its documentation"

centre() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); }
read -r mx my < <(centre "$main")
read -r dx dy < <(centre "$docs")
[ $(((mx - dx) * (mx - dx) + (my - dy) * (my - dy))) -le 2500 ] ||
    fail "the documentation window is not centred over the editor: $dx,$dy against $mx,$my"
pass "the documentation window is centred over the editor"

await "the documentation window to be active" sh -c "[ \"\$(xdotool getactivewindow)\" = $docs ]"
timeout 10 xdotool key --delay 80 Escape || fail "could not press Escape"
await "the documentation window to close" docs_gone
await "the editor to be active again" main_active
timeout 10 xdotool type --delay 40 '#' || fail "could not type"
timeout 10 xdotool key --delay 120 alt+f s || fail "could not save"
wait_until "$stage_timeout" grep -qF 'my $s = su#bstr' "$script" ||
    fail "the text typed after Esc did not land at the caret: $(head -n 1 "$script")"
pass "Esc closed the documentation and the editor had the keyboard again"

echo "e2e: $passed passed, 0 failed"
