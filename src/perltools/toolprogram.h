#pragma once

#include "toolprocess.h"

class ProgramMap;

// A tool's program as programs.map names it: request.program is looked up in the map, and the
// first alternative whose program (and each %NEED program) exists gives the program and its
// words, with request.arguments in place of %*. When none exists, the first alternative is run,
// so that the missing program the map names is the one reported; an unmapped name is left as it is.
ToolRequest mapToolProgram(ToolRequest request, const ProgramMap &map, const QString &programFolder);
