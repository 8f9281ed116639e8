#include "shebangswitches.h"

namespace shebang {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Skips the digits that follow a switch like -l015, -0777 or -0x1F.
qsizetype skipDigits(QStringView line, qsizetype at, bool hex)
{
    const auto isDigit = [hex](QChar c) {
        return hex ? (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f')) : (c >= u'0' && c <= u'7');
    };
    while (at < line.size() && isDigit(line[at]))
        ++at;
    return at;
}

qsizetype skipToBlank(QStringView line, qsizetype at)
{
    while (at < line.size() && !line[at].isSpace())
        ++at;
    return at;
}

} // namespace

QStringList commandLineSwitches(QStringView firstLine)
{
    QStringView line = firstLine;
    const qsizetype lineEnd = line.indexOf(u'\n');
    if (lineEnd >= 0)
        line = line.left(lineEnd);
    if (!line.startsWith(u"#!"))
        return {};

    qsizetype at = line.indexOf(u"perl -");
    if (at < 0) {
        at = line.indexOf(u"perl");
        if (at >= 0 && line.mid(at + 4).startsWith(u'6'))
            at = -1;
    }
    if (at < 0)
        return {};
    at = skipToBlank(line, at);
    while (at < line.size() && isBlank(line[at]))
        ++at;
    if (at >= line.size() || line[at] != u'-')
        return {};
    ++at;

    QStringList found;
    while (at < line.size()) {
        const QChar s = line[at];
        switch (s.unicode()) {
        case 'T': case 't': case 'w': case 'W': case 'X': {
            const QString name = QStringLiteral("-") + s;
            if (!found.contains(name))
                found.append(name);
            ++at;
            continue;
        }
        case 'a': case 'c': case 'n': case 'p': case 's': case 'u': case 'U':
            ++at;
            continue;
        case 'l':
            at = skipDigits(line, at + 1, false);
            continue;
        case '0':
            at = line.mid(at + 1).startsWith(u'x') || line.mid(at + 1).startsWith(u'X')
                ? skipDigits(line, at + 2, true) : skipDigits(line, at + 1, false);
            continue;
        case 'C': case 'D':
            ++at;
            while (at < line.size() && line[at].isLetterOrNumber())
                ++at;
            continue;
        case 'F': case 'i':
            at = skipToBlank(line, at + 1);
            continue;
        case 'd':
            // -d and -dt go on with the cluster; -d:Mod and -d=… take the rest of the line.
            ++at;
            if (at < line.size() && line[at] == u't' && (at + 1 == line.size() || !line[at + 1].isLetterOrNumber()))
                ++at;
            if (at < line.size() && (line[at] == u':' || line[at] == u'='))
                return found;
            continue;
        case 'I':
            // The folder may follow after blanks and runs, over blanks, up to the next word that
            // starts with "-".
            ++at;
            while (at < line.size() && line[at].isSpace())
                ++at;
            while (at < line.size() && line[at] != u'-') {
                at = skipToBlank(line, at);
                while (at < line.size() && line[at].isSpace())
                    ++at;
            }
            if (at < line.size())
                ++at;
            continue;
        case 'x': // takes the rest of its cluster as a folder and ends the switches
            return found;
        case ' ':
            while (at < line.size() && line[at] == u' ')
                ++at;
            if (at < line.size() && line[at] == u'-') {
                ++at;
                continue;
            }
            return found;
        default:
            // End of the switches ("--", a tab, CR), or one perl stops at (-M, -e, unknown).
            return found;
        }
    }
    return found;
}

} // namespace shebang
