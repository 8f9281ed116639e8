# Shared by the end-to-end scripts: a work folder, the processes to end at exit (named by the
# variables that hold their ids, ended in the order given), failure and pass reporting.
#
#   e2e_begin NAME "ondrel_pid xvfb_pid"   work folder $work; the variables start empty
#   e2e_show_logs                          defined by the script: what to print on a failure
#   fail MESSAGE / pass MESSAGE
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
