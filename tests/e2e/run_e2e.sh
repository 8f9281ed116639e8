#!/bin/bash
# End-to-end test of running, syntax-checking and compiling through the real perl, xterm and
# pp, driven through ondrel's Program menu on a real X server (Xvfb, no window manager).
#
#   run_e2e.sh [program-folder]
#
# Works on a copy of the program folder whose programs.map runs the companion scripts in xterm
# with xterm's own log, so what the terminal shows can be read back. ondrel opens a script whose
# path holds blanks; text typed into the editor (not saved) decides what the run writes. The
# current folder (the program folder since start-up) holds programs named perl, xterm and pp,
# and the PATH starts with "." and an empty entry: the real ones must run all the same.
#   1. "R&un" writes a run file from the unsaved text and perl runs it: the marker file says
#      "typed"; the run file is gone once perl has ended.
#   2. "&Compile to EXE" saves the script and pp builds an executable beside it.
#   3. With a syntax error typed in, "Check &Syntax" / "&Whole Script" shows perl's message.
#   4. The executable runs and prints the expected line.
# Files are awaited by polling with a deadline; logs are kept on failure (or with E2E_KEEP=1).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2elib.sh"
e2e_begin ondrel-run-e2e "ondrel_pid xvfb_pid"
progdir=${1:-$here/../../build/bin}
stage_timeout=${E2E_STAGE_TIMEOUT:-20}
compile_timeout=${E2E_COMPILE_TIMEOUT:-120}

e2e_show_logs() {
    for log in "$work"/program/*.log "$work/ondrel.err"; do
        [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
    done
}

file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
log_has() { grep -qF -- "$2" "$1" 2>/dev/null; }
log_matches() { grep -qE -- "$2" "$1" 2>/dev/null; }
no_run_files() { [ -z "$(find "$1" -maxdepth 1 -name 'VMR.*.TMP')" ]; }

for tool in Xvfb xdotool xterm perl pp; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$progdir/ondrel" ] || fail "no program at $progdir/ondrel (build first, or pass the program folder)"
for script in run.bat syntax.bat perl2exe.sh; do
    [ -x "$progdir/$script" ] || fail "$progdir/$script is missing or not executable"
done

cp -a "$progdir/." "$work/program" || fail "cannot copy $progdir"
program=$work/program
# The shipped entries with xterm's log added (-l -lf); everything else as delivered.
cat >>"$program/programs.map" <<'MAP'
run.bat    = xterm %MAX(-maximized) %MIN(-iconic) -l -lf %D/run.log -e %D/run.bat %*
syntax.bat = xterm -l -lf %D/syntax.log -e %D/syntax.bat %*
perl2exe   = %NEED(pp) xterm %MIN(-iconic) -l -lf %D/perl2exe.log -e %D/perl2exe.sh %*
MAP

# A later start: no tip, no welcome, no clipboard manager.
export XDG_CONFIG_HOME=$work/config HOME=$work/home QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
mkdir -p "$HOME"
e2e_later_start_settings "$XDG_CONFIG_HOME"

# The saved script sets $x only when the editor's text has not set it before.
mkdir -p "$work/my scripts"
script="$work/my scripts/hello world.pl"
marker=$work/marker
printf '$x ||= "saved"; open(my $f, ">", "%s") or die; print $f $x; close $f; print "hello from velmora\\n";\n' \
    "$marker" >"$script"
saved=$(cat "$script")
# Impostors in the current folder, and a PATH that would find them.
impostor=$work/impostor
for name in perl xterm x-terminal-emulator pp; do
    printf '#!/bin/sh\necho %s >>"%s"\n' "$name" "$impostor" >"$program/$name"
    chmod +x "$program/$name"
done

e2e_start_xvfb 1280x1024x24

PATH=".::$PATH" "$program/ondrel" "$script" >"$work/ondrel.out" 2>"$work/ondrel.err" &
ondrel_pid=$!

window=
find_window() { window=$(xdotool search --onlyvisible --name "^KOR Velmora: " 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_until "$stage_timeout" find_window || fail "no main window within ${stage_timeout}s"
# keys KEY...: presses keys in the main window, one after another.
keys() { timeout 10 xdotool windowfocus --sync "$window" key --delay 150 "$@" || fail "could not press $*"; }
typed() { timeout 10 xdotool windowfocus --sync "$window" type --delay 20 "$1" || fail "could not type $1"; }

# 1. Run the unsaved text.
typed '$x="typed";'
keys alt+p u Return # Program > R&un (the first of the two "u" items)
wait_until "$stage_timeout" file_is "$marker" typed ||
    fail "R&un: the marker does not say \"typed\" (it holds: $(cat "$marker" 2>&1))"
wait_until "$stage_timeout" log_has "$program/run.log" "Press Enter to close this window." ||
    fail "R&un: the terminal does not show run.bat waiting for Enter"
# The run's window is to be maximised: the terminal got the option for it. It names a run file
# of its own, which perl's end removed.
terminal_args=$(for cmdline in /proc/[0-9]*/cmdline; do
    tr '\0' ' ' 2>/dev/null <"$cmdline" | grep -F -- "$program/run.log" && break
done)
case $terminal_args in
    *" -maximized "*) ;;
    *) fail "the run's terminal was not asked to maximise: $terminal_args" ;;
esac
printf '%s\n' "$terminal_args" | grep -qE -- "/run\.bat VMR\.[A-Za-z0-9]{6}\.TMP " ||
    fail "the run's terminal does not name a run file of its own: $terminal_args"
wait_until "$stage_timeout" no_run_files "$program" || fail "R&un: the run file was not removed when perl ended"
[ ! -e "$impostor" ] || fail "a program from the current folder ran: $(cat "$impostor")"
[ "$(cat "$script")" = "$saved" ] || fail "running changed the saved script"
pass "R&un ran the editor's unsaved text through perl in xterm"

# 2. Compile: saves first (with the typed text), then pp in a terminal.
rm -f "$marker"
keys alt+p Up Up Up Up Return # Program > &Compile to EXE, above the three error-mark items
exe="$work/my scripts/hello world"
wait_until "$compile_timeout" log_has "$program/perl2exe.log" "Executable written:" ||
    fail "&Compile to EXE: pp did not report an executable within ${compile_timeout}s"
head -c 11 "$script" | grep -qxF '$x="typed";' || fail "&Compile to EXE did not save the editor's text first"

# 3. Check the syntax of a broken script.
keys End
typed '}'
keys alt+p s w # Program > Check &Syntax > &Whole Script
wait_until "$stage_timeout" log_matches "$program/syntax.log" 'syntax error at VMR\.[A-Za-z0-9]{6}\.TMP line 1' ||
    fail "Check &Syntax: the terminal does not show perl's syntax error"
pass "Check &Syntax showed perl's message in the terminal"

# 4. The compiled program runs on its own.
[ -x "$exe" ] || fail "no executable at $exe"
output=$(cd "$work" && timeout 30 "$exe" 2>&1) || fail "the executable failed: $output"
[ "$output" = "hello from velmora" ] || fail "the executable printed \"$output\""
file_is "$marker" typed || fail "the executable did not run the saved, typed text"
[ ! -e "$impostor" ] || fail "a program from the current folder ran: $(cat "$impostor")"
pass "&Compile to EXE built an executable from a path with blanks, and it runs"

echo "e2e: $passed passed, 0 failed"
