#include "toolprogram.h"

#include "platform/programmap.h"

#include <algorithm>

ToolRequest mapToolProgram(ToolRequest request, const ProgramMap &map, const QString &programFolder)
{
    const auto exists = [&request](const QString &program) {
        return !ToolProcess::resolveProgram(program, request.environment).isEmpty();
    };
    for (const QString &alternative : map.alternatives(request.program)) {
        ExpandedCommand command = expandCommand(alternative, programFolder, request.arguments, WindowState::NormalFocus);
        if (command.words.isEmpty() || !exists(command.words.first()))
            continue;
        if (!std::all_of(command.needs.cbegin(), command.needs.cend(), exists))
            continue;
        request.program = command.words.takeFirst();
        request.arguments = command.words;
        return request;
    }
    return request;
}
