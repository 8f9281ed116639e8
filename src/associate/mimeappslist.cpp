/*
 * Rewrites mimeapps.list text line by line without parsing it into a model, so comments and
 * unrelated groups come out unchanged. Both public functions share edited(). They differ only in
 * how a type's new id list is made from its old one: defaults replace the list with the one id,
 * while added associations append the id when it is missing.
 */
#include "mimeappslist.h"

#include <QStringList>

#include <functional>

namespace {

bool isGroupHeader(const QString &line)
{
    // Only the first non-blank character counts, so an indented header still ends the group before
    // it.
    return line.trimmed().startsWith(QLatin1Char('['));
}

QString keyOf(const QString &line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    // A line without '=' (blank, comment or header) yields an empty key.
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

QStringList idsOf(const QString &line)
{
    // Empty parts from doubled or trailing ';' are dropped, so "a;b;" gives the two ids a and b.
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Sets each type's line in group to type=ids; where ids is newIds(the ids on its line so far).
QString edited(const QString &text, const QString &group, const QList<QPair<QString, QString>> &entries,
               const std::function<QStringList(const QStringList &, const QString &)> &newIds)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Without this, text ending in a line feed would gain a blank line on each edit, since the
    // join at the end adds one line feed back.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end
    int header = -1;
    // Only the first line matching the header is used; a later repeat of the same group is left as
    // it is.
    for (int i = 0; i < lines.size() && header < 0; ++i) {
        if (lines[i].trimmed() == group)
            header = i;
    }
    if (header < 0) {
        // A blank line separates the new group from the one before it, unless the text is empty or
        // already ends with a blank line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << group;
        header = int(lines.size()) - 1;
    }
    for (const auto &[type, desktopId] : entries) {
        int end = header + 1;
        int found = -1;
        // The scan goes on to the group's end even after a match, because end is needed for an
        // insertion; only the first line for a type is ever edited.
        for (; end < lines.size() && !isGroupHeader(lines[end]); ++end) {
            if (found < 0 && keyOf(lines[end]) == type)
                found = end;
        }
        const QStringList ids = newIds(found < 0 ? QStringList() : idsOf(lines[found]), desktopId);
        const QString entry = type + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        if (found >= 0) {
            lines[found] = entry;
            continue;
        }
        // New entries go after the group's last entry, before blank lines that separate groups.
        while (end > header + 1 && lines[end - 1].trimmed().isEmpty())
            --end;
        lines.insert(end, entry);
    }
    // The result always ends in exactly one line feed, whether the input had one or not.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

QString withDefaultApplications(const QString &text, const QList<QPair<QString, QString>> &defaults)
{
    return edited(text, QStringLiteral("[Default Applications]"), defaults,
                  [](const QStringList &, const QString &desktopId) { return QStringList{desktopId}; });
}

QString withAddedAssociations(const QString &text, const QList<QPair<QString, QString>> &additions)
{
    return edited(text, QStringLiteral("[Added Associations]"), additions,
                  [](QStringList ids, const QString &desktopId) {
                      if (!ids.contains(desktopId))
                          ids << desktopId;
                      return ids;
                  });
}
