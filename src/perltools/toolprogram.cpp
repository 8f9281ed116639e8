/*
 * Rewrites a request through the program map, checking each alternative with resolveProgram on the
 * request's own environment entries.
 */
#include "toolprogram.h"

#include "platform/programmap.h"

#include <algorithm>

ToolRequest mappedRequest(ToolRequest request, const ProgramMap &map, const QString &programFolder)
{
    const auto found = [&request](const QString &program) {
        return !ToolProcess::resolveProgram(program, request.environment).isEmpty();
    };
    for (const QString &alternative : map.alternatives(request.program)) {
        ExpandedCommand command = expandCommand(alternative, programFolder, request.arguments, WindowState::NormalFocus);
        // An alternative is skipped when it expands to no words, or when its first word or any
        // needed program cannot be found; otherwise its first word becomes the program and the
        // rest the arguments.
        if (command.words.isEmpty() || !found(command.words.first()) || !std::all_of(command.needs.cbegin(), command.needs.cend(), found))
            continue;
        request.program = command.words.takeFirst();
        request.arguments = command.words;
        return request;
    }
    return request;
}
