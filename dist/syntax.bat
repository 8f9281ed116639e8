#!/bin/sh
# Checks a Perl script's syntax without running it, in this terminal window: syntax.bat FILE
# The editor starts it on a temporary run file of its own (in the current folder, or by its full
# path in the per-user runtime folder); the file is removed when perl ends. The window stays
# open until Enter is pressed, so perl's verdict can be read.
. "$(dirname -- "$0")/companion.sh"
run_perl "the syntax cannot be checked" -c "$@"
wait_for_enter
