/* makelibrary: builds a subroutine library file from its readable source.
 *
 *   makelibrary <source.txt> <library>
 *
 * The source is UTF-8 text. Lines before the first entry are comments. An entry starts with a
 * line "%% <routine name>", followed by "Key: value" lines for Author, Version, Revised
 * (yyyy-MM-dd) and Description, a line "--", and the routine's code up to the next entry. Blank
 * lines at the end of the code are dropped. Each entry becomes one record, in order, with the
 * code's line breaks as CR LF and one after its last line.
 *
 * Refuses (exit 1, a message naming the line) anything the record editor could not show or
 * store whole: a name, author or description over 15 characters, code over 650 characters,
 * characters outside Latin-1, a missing field, a version outside 1 to 32767, a bad date. The
 * library is written only when every entry is sound.
 */
#include "sublib/fieldformats.h"
#include "sublib/routinerecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <map>

namespace {
constexpr int ShownWidth = 15; // what the editor's name boxes take

struct Entry {
    int line = 0;
    QString name;
    std::map<QString, QString> fields;
    QStringList code;
    bool inCode = false;
};

[[noreturn]] void refuse(const QString &source, int line, const QString &why)
{
    std::fprintf(stderr, "%s:%d: %s\n", qPrintable(source), line, qPrintable(why));
    std::exit(1);
}

QByteArray shortText(const Entry &entry, const QString &value, const QString &what, const QString &source)
{
    if (value.isEmpty() || value.size() > ShownWidth || !fitsLatin1(value))
        refuse(source, entry.line, QStringLiteral("%1 must be 1 to %2 Latin-1 characters: \"%3\"")
                                       .arg(what).arg(ShownWidth).arg(value));
    return RoutineRecord::fixedText(value, RoutineRecord::TextWidth);
}

RoutineRecord recordOf(Entry &entry, const QString &source)
{
    for (const char *key : {"Author", "Version", "Revised", "Description"}) {
        if (!entry.fields.count(QLatin1String(key)))
            refuse(source, entry.line, QStringLiteral("%1 is missing").arg(QLatin1String(key)));
    }
    if (!entry.inCode)
        refuse(source, entry.line, QStringLiteral("the \"--\" line before the code is missing"));
    while (!entry.code.isEmpty() && entry.code.last().trimmed().isEmpty())
        entry.code.removeLast();
    // Ends in a line break, so the routines of a built module never run into each other.
    const QString code = entry.code.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    if (code.size() <= 2 || code.size() > RoutineRecord::CodeWidth || !fitsLatin1(code))
        refuse(source, entry.line, QStringLiteral("the code of %1 takes %2 characters; 1 to %3 Latin-1 characters fit")
                                       .arg(entry.name).arg(code.size()).arg(RoutineRecord::CodeWidth));

    RoutineRecord record;
    record.routineName = shortText(entry, entry.name, QStringLiteral("the routine name"), source);
    record.authorName = shortText(entry, entry.fields[QStringLiteral("Author")], QStringLiteral("Author"), source);
    record.description =
        shortText(entry, entry.fields[QStringLiteral("Description")], QStringLiteral("Description"), source);
    bool ok = false;
    const int version = entry.fields[QStringLiteral("Version")].toInt(&ok);
    if (!ok || version < 1 || version > 32767)
        refuse(source, entry.line, QStringLiteral("Version must be a whole number from 1 to 32767"));
    record.version = qint16(version);
    const QDate revised = QDate::fromString(entry.fields[QStringLiteral("Revised")], Qt::ISODate);
    if (!revised.isValid())
        refuse(source, entry.line, QStringLiteral("Revised must be a date written yyyy-MM-dd"));
    record.lastRevised = fieldformats::dayNumberOf(revised);
    record.code = RoutineRecord::fixedText(code, RoutineRecord::CodeWidth);
    return record;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makelibrary <source.txt> <library>\n");
        return 1;
    }
    const QString source = args[1];
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(source), qPrintable(in.errorString()));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));

    QList<Entry> entries;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("%% "))) {
            entries.append({i + 1, line.mid(3).trimmed(), {}, {}, false});
        } else if (entries.isEmpty()) {
            continue; // a comment before the first entry
        } else if (entries.last().inCode) {
            entries.last().code << line;
        } else if (line == QLatin1String("--")) {
            entries.last().inCode = true;
        } else if (!line.trimmed().isEmpty()) {
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                refuse(source, i + 1, QStringLiteral("expected \"Key: value\" or \"--\""));
            entries.last().fields[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed();
        }
    }
    if (entries.isEmpty())
        refuse(source, lines.size(), QStringLiteral("no routines"));

    QByteArray library;
    for (Entry &entry : entries)
        library += recordOf(entry, source).toBytes();

    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(library) != library.size() || !out.commit()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[2]), qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
