/*
 * Splits each version text at dots into numbers and compares them part by part, the shorter list
 * padded with zeros.
 */
#include "versioncompare.h"

#include <QList>
#include <algorithm>
#include <QStringList>

#include <optional>

namespace {

std::optional<QList<qulonglong>> parts(const QString &text)
{
    QList<qulonglong> numbers;
    // An empty text, or a doubled or trailing dot, yields an empty part, which makes the whole
    // text unreadable.
    for (const QString &part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const qulonglong number = part.toULongLong(&ok);
        // toULongLong accepts blanks and signs; a version part is digits only.
        if (!ok || part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        numbers << number;
    }
    return numbers;
}

} // namespace

VersionOrder compareVersions(const QString &installed, const QString &published)
{
    const auto mine = parts(installed.trimmed());
    const auto theirs = parts(published.trimmed());
    if (!mine || !theirs)
        return VersionOrder::Unreadable;
    // Walks the longer list: "1.2" against "1.2.0" compares 0 with 0 in the third place and is
    // Same; "1.2" against "1.2.1" is Newer.
    const qsizetype count = std::max(mine->size(), theirs->size());
    for (qsizetype i = 0; i < count; ++i) {
        const qulonglong a = mine->value(i, 0);
        const qulonglong b = theirs->value(i, 0);
        if (a != b)
            return b > a ? VersionOrder::Newer : VersionOrder::Older;
    }
    return VersionOrder::Same;
}
