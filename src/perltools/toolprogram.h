#pragma once

#include "toolprocess.h"

class ProgramMap;

// The program a tool request starts, as programs.map names it: when the map has an entry for
// the request's program, the first of its alternatives whose program (and every %NEED program)
// can be found replaces it, with the request's arguments at %*. Without an entry, or when no
// alternative can be found, the request is left as it is (ToolProcess then names the missing
// program and its Debian package).
ToolRequest mappedRequest(ToolRequest request, const ProgramMap &map, const QString &programFolder);
