#!/bin/sh
# Runs a Perl script under the Perl debugger in this terminal window: debug.bat FILE
# The editor starts it on a temporary run file of its own (in the current folder, or by its full
# path in the per-user runtime folder); the file is removed when perl ends. The window stays
# open until Enter is pressed, so the session can be read.
. "$(dirname -- "$0")/companion.sh"
run_perl "the script cannot be debugged" -d "$@"
wait_for_enter
