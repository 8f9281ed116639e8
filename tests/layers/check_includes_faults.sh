#!/bin/bash
# The layer check must catch what it is there for: each fault below, planted in a copy of src/,
# makes check_includes.pl fail, and the untouched copy passes.
#
#   check_includes_faults.sh SRC-FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/check-includes.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

fresh_copy() { rm -rf "$work/src" && cp -a "$src" "$work/src"; }
expect() { # WHAT PASS|FAIL
    if perl "$here/check_includes.pl" "$work/src" >"$work/out" 2>&1; then result=PASS; else result=FAIL; fi
    if [ "$result" = "$2" ]; then
        echo "ok: $1"
    else
        echo "FAULT: $1: the check says $result: $(cat "$work/out")"
        failed=1
    fi
}

fresh_copy
expect "the sources as they are" PASS

fresh_copy
echo '#include "app/editorwindow.h"' >>"$work/src/platform/commandline.cpp"
expect "a quoted include of a higher layer" FAIL

fresh_copy
echo '#include <editing/textsearch.h>' >>"$work/src/document/scriptfile.cpp"
expect "an angle-bracket include of a higher layer" FAIL

fresh_copy
mkdir -p "$work/src/sublib/deeper"
echo '#include "app/editorwindow.h"' >"$work/src/sublib/deeper/inner.h"
expect "a higher include in a subfolder" FAIL

fresh_copy
mkdir -p "$work/src/newthing"
echo '#include "platform/prompts.h"' >"$work/src/newthing/new.cpp"
expect "a folder missing from the check's table" FAIL

fresh_copy
echo '#include "editorwindow.h"' >>"$work/src/app/helptools.cpp"
expect "a tool including editorwindow.h" FAIL

fresh_copy
echo '#include "helptools.h"' >>"$work/src/app/editorwindow.cpp"
expect "the main window including a tool" FAIL

exit $failed
