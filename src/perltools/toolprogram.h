#pragma once

#include "toolprocess.h"

class ProgramMap;

// A tool's program as programs.map names it: request.program is looked up in the map, and the
// first alternative whose program (and each %NEED program) exists gives the program and its
// words, with request.arguments in place of %*. An unmapped name, or a map whose alternatives
// all name missing programs, leaves the request as it is (ToolProcess then names the package).
ToolRequest mapToolProgram(ToolRequest request, const ProgramMap &map, const QString &programFolder);
