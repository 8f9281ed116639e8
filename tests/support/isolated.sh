#!/bin/sh
# Runs a test with a home and XDG folders of its own, made new for each run in the temporary
# folder (outside the build tree, which the tests check programs do not read) and removed after
# it, so that no test sees another's settings, recovery copies or runtime files, and none reaches
# the developer's own.
#
#   isolated.sh NAME COMMAND [ARGUMENT...]
name=$1
shift
root=$(mktemp -d "${TMPDIR:-/tmp}/velmora-$name.XXXXXX") &&
    mkdir "$root/home" "$root/config" "$root/data" "$root/state" "$root/cache" "$root/runtime" &&
    chmod 700 "$root/runtime" || { echo "isolated.sh: cannot make the test's folders" >&2; exit 1; }
HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_DATA_HOME=$root/data XDG_STATE_HOME=$root/state \
    XDG_CACHE_HOME=$root/cache XDG_RUNTIME_DIR=$root/runtime "$@" &
test_pid=$!
# A test ended from outside (CTest's time-out) ends the test itself too.
trap 'kill -TERM $test_pid 2>/dev/null' TERM INT HUP
wait $test_pid
status=$?
# wait returns early when a signal arrives; then wait for the test to go.
while kill -0 $test_pid 2>/dev/null; do wait $test_pid; status=$?; done
rm -rf "$root"
exit $status
