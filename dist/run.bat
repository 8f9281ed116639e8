#!/bin/sh
# Runs a Perl script in this terminal window: run.bat [switches ...] FILE
# The editor starts it on a temporary run file of its own (in the current folder, or by its full
# path in the per-user runtime folder), with any interpreter switches before the file name;
# the file is removed when perl ends. The window stays open until Enter is pressed, so the
# output can be read.
. "$(dirname -- "$0")/companion.sh"
run_perl "the script cannot run" "$@"
wait_for_enter
