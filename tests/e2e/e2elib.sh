# Shared by the end-to-end scripts: a work folder, the processes to end at exit (named by the
# variables that hold their ids, ended in the order given), failure and pass reporting.
#
#   e2e_begin NAME "ondrel_pid xvfb_pid"   work folder $work; the variables start empty
#   e2e_show_logs                          defined by the script: what to print on a failure
#   fail MESSAGE / pass MESSAGE
#   e2e_start_xvfb 1280x1024x24            an Xvfb of its own on a free display: $xvfb_pid, $DISPLAY
#   await WHAT COMMAND...                  polls until COMMAND succeeds, fails after $stage_timeout s
#   wait_until SECONDS COMMAND...          polls until COMMAND succeeds; false when the time is up
#                                          or the editor ($ondrel_pid) has ended
#   e2e_later_start_settings CONFIG-DIR    settings of a later start: no first-run reset, no tip,
#                                          no welcome window, no clipboard program
#   e2e_start_desktop 1600x1000            the user's folders under $work with a later start's
#                                          settings, no print queue, an Xvfb of that size and
#                                          openbox managing it: $wm_pid
#   e2e_copy_program PROGRAM-DIR           a copy of the program folder in $work/program ($program)
#   e2e_logging_terminals                  the copy's terminals (xterm) log what they show to
#                                          run.log and syntax.log in the run folder
# Logs are kept on failure (or with E2E_KEEP=1).

e2e_begin() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    e2e_pid_vars=$2
    local name
    for name in $e2e_pid_vars; do printf -v "$name" ''; done
    failed=0 passed=0
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
}

e2e_cleanup() {
    local name pid
    for name in $e2e_pid_vars; do
        pid=${!name}
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    if [ "$failed" = 0 ] && [ "${E2E_KEEP:-0}" != 1 ]; then
        rm -rf "$work"
    else
        echo "e2e: logs kept in $work" >&2
    fi
}

fail() {
    failed=1
    echo "e2e: FAIL: $*" >&2
    e2e_show_logs
    echo "e2e: $passed passed, 1 failed"
    exit 1
}

pass() { passed=$((passed + 1)); echo "e2e: ok: $*"; }

await() {
    local what=$1 deadline=$((SECONDS + stage_timeout))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$deadline" ] && fail "$what: not within ${stage_timeout}s"
        sleep 0.02
    done
}

e2e_start_xvfb() {
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$1" 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display
    read -r -t 15 display <"$work/displayfd" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$display
}

wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        kill -0 "$ondrel_pid" 2>/dev/null || { echo "e2e: ondrel has ended" >&2; return 1; }
        sleep 0.1
    done
}

e2e_later_start_settings() {
    mkdir -p "$1/ondrel"
    cat >"$1/ondrel/ondrel.ini" <<'INI'
[Options]
First%20Run=0
Show%20Tips%20at%20Startup=0
Startup%20Dialog=0
Enhanced%20Clipboard=0
INI
}

e2e_copy_program() {
    [ -x "$1/ondrel" ] || fail "no program at $1/ondrel (build first, or pass the program folder)"
    cp -a "$1/." "$work/program" || fail "cannot copy $1"
    program=$work/program
}

e2e_logging_terminals() {
    cat >>"$program/programs.map" <<'MAP'
run.bat    = xterm -l -lf %D/run.log -e %D/run.bat %*
syntax.bat = xterm -l -lf %D/syntax.log -e %D/syntax.bat %*
MAP
}

e2e_start_desktop() {
    export XDG_CONFIG_HOME=$work/config HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
    export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb CUPS_SERVER=$work/no-cups.sock
    unset SESSION_MANAGER
    mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
    e2e_later_start_settings "$XDG_CONFIG_HOME"
    e2e_start_xvfb "${1}x24"
    openbox --sm-disable >"$work/openbox.err" 2>&1 &
    wm_pid=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    await "openbox managing the screen" wm_running
}
