#include "toolprogram.h"

#include "platform/programmap.h"

#include <algorithm>
#include <optional>

ToolRequest mapToolProgram(ToolRequest request, const ProgramMap &map, const QString &programFolder)
{
    const auto exists = [&request](const QString &program) {
        return !ToolProcess::resolveProgram(program, request.environment).isEmpty();
    };
    std::optional<QStringList> first;
    for (const QString &alternative : map.alternatives(request.program)) {
        const ExpandedCommand command =
            expandCommand(alternative, programFolder, request.arguments, WindowState::NormalFocus);
        if (command.words.isEmpty())
            continue;
        if (!first)
            first = command.words;
        if (exists(command.words.first()) && std::all_of(command.needs.cbegin(), command.needs.cend(), exists)) {
            first = command.words;
            break;
        }
    }
    if (first) {
        request.program = first->takeFirst();
        request.arguments = *first;
    }
    return request;
}
