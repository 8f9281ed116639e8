#!/bin/sh
# Runs a test with a home and XDG folders of its own, made new for each run in the temporary
# folder (outside the build tree, which the tests check programs do not read) and removed after
# it, so that no test sees another's settings, recovery copies or runtime files, and none reaches
# the developer's own.
#
#   isolated.sh [--qtest] NAME COMMAND [ARGUMENT...]
#
# A test that did not run (a missing tool, a case for root) ends with 77, which CTest shows as
# skipped. With --qtest, COMMAND is a QTest program: when it passes but skipped cases, they are
# counted under a "SKIPPED:" line; when it skipped every case it ran, it ends with 77.
qtest=
[ "$1" = --qtest ] && { qtest=1; shift; }
name=$1
shift
root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-$name.XXXXXX") &&
    mkdir "$root/home" "$root/config" "$root/data" "$root/state" "$root/cache" "$root/runtime" &&
    chmod 700 "$root/runtime" || { echo "isolated.sh: cannot make the test's folders" >&2; exit 1; }
# A QTest program logs to the output as usual and, for the count of skipped cases, to a file.
[ -n "$qtest" ] && set -- "$@" -o "$root/results.txt,txt" -o -,txt
HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data XDG_STATE_HOME=$root/state \
    XDG_CACHE_HOME=$root/cache XDG_RUNTIME_DIR=$root/runtime "$@" &
test_pid=$!
# A test ended from outside (CTest's time-out) ends the test itself too.
trap 'kill -TERM $test_pid 2>/dev/null' TERM INT HUP
wait $test_pid
status=$?
# wait returns early when a signal arrives; then wait for the test to go.
while kill -0 $test_pid 2>/dev/null; do wait $test_pid; status=$?; done
if [ -n "$qtest" ] && [ $status = 0 ]; then
    skipped=$(grep -c "^SKIP   :" "$root/results.txt" 2>/dev/null)
    ran=$(grep "^PASS   :" "$root/results.txt" 2>/dev/null | grep -vc "::initTestCase()\\|::cleanupTestCase()")
    if [ "$skipped" -gt 0 ] && [ "$ran" = 0 ]; then
        echo "SKIPPED: $name: none of its cases ran (see the SKIP lines above)"
        status=77
    elif [ "$skipped" -gt 0 ]; then
        echo "SKIPPED: $name: $skipped of its cases did not run (see the SKIP lines above); $ran passed"
    fi
fi
rm -rf "$root"
exit $status
