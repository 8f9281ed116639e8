/*
 * Reads the tip file into a list of tips and keeps a current one chosen at random. Loading reads
 * the bytes with a size limit, decodes them, splits them into lines at CR or CR LF, cuts each
 * overlong line and picks a tip. The current index counts from 1, so 0 means no tip has been
 * picked. The two message builders give the text to show when the file is missing or unreadable.
 */
#include "tiplist.h"

#include "document/textfilecodec.h"
#include "platform/regularfile.h"

#include <QFileInfo>

namespace {
QString cutToLength(const QString &tip)
{
    if (tip.size() <= TipList::MaxTipLength)
        return tip;
    // Never between the two halves of a character outside the BMP.
    int length = TipList::MaxTipLength;
    // Example: when the 4000th character is the first half of a surrogate pair, only 3999
    // characters are kept before "...".
    if (tip.at(length - 1).isHighSurrogate())
        --length;
    return tip.left(length) + QStringLiteral("...");
}
} // namespace

TipList::TipList(Random random) : m_random(std::move(random)) {}

QStringList TipList::splitLines(const QString &text)
{
    QStringList lines;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        if (text[i] != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        // A CR followed by LF ends just one line, so the LF is skipped; "a\r\nb\rc\nd" gives "a",
        // "b" and "c\nd".
        if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // The text after the last line end is a last line when there is any.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool TipList::load(const QString &path)
{
    m_loadError.clear();
    // A missing file leaves loadError empty, which lets the caller tell a missing file from an
    // unreadable one.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const FileBytes file = readRegularFile(path, MaxFileBytes, QStringLiteral("read as tips"));
    if (!file.ok) {
        m_loadError = file.error;
        return false;
    }
    m_tips = splitLines(TextFileCodec::decodeCharacters(file.bytes));
    for (QString &tip : m_tips)
        tip = cutToLength(tip);
    pick();
    return true;
}

void TipList::pick()
{
    if (m_tips.isEmpty())
        return;
    // r in [0, 1) times the count, truncated, plus 1 gives 1 to count; with 3 tips, r = 0.99 gives
    // int(2.97) + 1 = 3.
    m_current = int(m_random() * m_tips.size()) + 1;
}

QString TipList::currentTip() const
{
    // value() gives an empty string for an index out of range.
    return m_current > 0 ? m_tips.value(m_current - 1) : QString();
}

QString TipList::missingFileMessage()
{
    return QStringLiteral("That the ") + QStringLiteral("TIPOFDAY.TXT") + QStringLiteral(" file was not found? ")
        + QStringLiteral("\r\n") + QStringLiteral("\r\n") + QStringLiteral("Create a text file named ")
        + QStringLiteral("TIPOFDAY.TXT") + QStringLiteral(" using NotePad with 1 tip per line. ")
        + QStringLiteral("Then place it in the same directory as the application. ");
}

QString TipList::unreadableFileMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("That the TIPOFDAY.TXT file could not be read? \r\n\r\n") + path + QStringLiteral(": ")
        + reason;
}
