#include "runlinemap.h"

#include <QtGlobal>

RunLineMap::RunLineMap(runfile::Scope scope, int firstLine, int lineCount, const QStringList &names)
    // Only a selection can start below the script's first line; the other run files start at it.
    : m_offset(scope == runfile::Scope::SelectedText ? qMax(1, firstLine) - 1 : 0)
    , m_lineCount(qMax(1, lineCount))
{
    for (const QString &name : names)
        if (!name.isEmpty() && !m_names.contains(name))
            m_names.append(name);
}

std::optional<int> RunLineMap::scriptLine(const QString &file, int line) const
{
    if (!namesRunFile(file))
        return std::nullopt;
    return m_offset + qBound(1, line, m_lineCount);
}
