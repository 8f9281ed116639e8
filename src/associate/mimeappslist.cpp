#include "mimeappslist.h"

#include <QStringList>

namespace {

const QString Group = QStringLiteral("[Default Applications]");

bool isGroupHeader(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

QString keyOf(const QString &line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

} // namespace

QString withDefaultApplications(const QString &text, const QList<QPair<QString, QString>> &defaults)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end
    int group = -1;
    for (int i = 0; i < lines.size() && group < 0; ++i) {
        if (lines[i].trimmed() == Group)
            group = i;
    }
    if (group < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << Group;
        group = int(lines.size()) - 1;
    }
    for (const auto &[type, desktopId] : defaults) {
        const QString entry = type + QLatin1Char('=') + desktopId + QLatin1Char(';');
        int end = group + 1;
        bool replaced = false;
        for (; end < lines.size() && !isGroupHeader(lines[end]); ++end) {
            if (!replaced && keyOf(lines[end]) == type) {
                lines[end] = entry;
                replaced = true;
            }
        }
        if (replaced)
            continue;
        // New entries go after the group's last entry, before blank lines that separate groups.
        while (end > group + 1 && lines[end - 1].trimmed().isEmpty())
            --end;
        lines.insert(end, entry);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
