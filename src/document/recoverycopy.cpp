/*
 * Builds and reads recovery-copy files and their names. headerBytes writes the magic line, then
 * one key=value line for each of path, encoding, line-ends, disk stamp, pid, time and size, then
 * an empty line; fileBytes appends the text. parse accepts a file only when parseHeader finds each
 * of the seven keys exactly once with a valid value and the bytes after the header are exactly
 * textSize long. fileName, ownerOf and newToken build and take apart the folder's names, so that a
 * file can be traced to the process that owns it.
 */
#include "recoverycopy.h"

#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace RecoveryCopy {

namespace {

// parseHeader requires this exact line, followed by an LF, at the start of the file.
const QByteArray Magic = QByteArrayLiteral("VELMORA-RECOVERY 1");

// A path may hold any byte but NUL: line breaks, '%' and other control bytes are escaped so
// that the header stays one value a line.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // An LF becomes "%0A" and '%' becomes "%25"; bytes of 0x80 and above pass through
        // unchanged, and parseHeader undoes the escaping with fromPercentEncoding.
        if (byte < 0x20 || byte == 0x7F || c == '%')
            out += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

QByteArray encodingName(TextFileFormat::Encoding encoding)
{
    // Any encoding other than Utf8 is written as windows-1252, the only other name parseHeader
    // accepts.
    return encoding == TextFileFormat::Encoding::Utf8 ? "utf-8" : "windows-1252";
}

QByteArray lineEndsName(TextFileFormat::LineEnds lineEnds)
{
    return lineEnds == TextFileFormat::LineEnds::Lf ? "lf" : "crlf";
}

QByteArray stampText(const FileStamp &stamp)
{
    // "none" records a missing file; parseStamp turns it back into a default FileStamp.
    if (!stamp.exists)
        return "none";
    // Four numbers separated by spaces, in the order size, modification time, device, inode, which
    // is the order parseStamp reads them back.
    return QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.mtimeNs) + ' '
           + QByteArray::number(stamp.device) + ' ' + QByteArray::number(stamp.inode);
}

std::optional<FileStamp> parseStamp(const QByteArray &text)
{
    if (text == "none")
        return FileStamp{};
    const QList<QByteArray> parts = text.split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    FileStamp stamp;
    bool ok[4];
    stamp.exists = true;
    stamp.size = parts[0].toLongLong(&ok[0]);
    stamp.mtimeNs = parts[1].toLongLong(&ok[1]);
    stamp.device = parts[2].toULongLong(&ok[2]);
    stamp.inode = parts[3].toULongLong(&ok[3]);
    // All four numbers must parse, and a negative size is rejected.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || stamp.size < 0)
        return std::nullopt;
    return stamp;
}

} // namespace

QByteArray headerBytes(const RecoveryHeader &header)
{
    QByteArray out = Magic + '\n';
    out += "path=" + escaped(header.scriptPath) + '\n';
    out += "encoding=" + encodingName(header.format.encoding) + '\n';
    out += "line-ends=" + lineEndsName(header.format.lineEnds) + '\n';
    out += "disk=" + stampText(header.diskStamp) + '\n';
    out += "pid=" + QByteArray::number(header.pid) + '\n';
    out += "time=" + header.time.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
    out += "size=" + QByteArray::number(header.textSize) + '\n';
    // This empty line ends the header; parseHeader finds it as the first "\n\n" in the file.
    out += '\n';
    return out;
}

QByteArray fileBytes(RecoveryHeader header, const QByteArray &utf8Text)
{
    // The size is always taken from the text itself, so the header cannot disagree with the text
    // that follows it.
    header.textSize = utf8Text.size();
    QByteArray out = headerBytes(header);
    out.reserve(out.size() + utf8Text.size());
    out += utf8Text;
    return out;
}

std::optional<RecoveryHeader> parseHeader(const QByteArray &start, qsizetype *headerLength)
{
    // Escaping keeps LFs out of the path, so no header value can produce an empty line before the
    // real end of the header.
    const qsizetype end = start.indexOf("\n\n");
    if (!start.startsWith(Magic + '\n') || end < 0)
        return std::nullopt;
    RecoveryHeader header;
    // Every key once; a header without all of them is not one we wrote.
    enum { Path = 1, Encoding = 2, LineEnds = 4, Disk = 8, Pid = 16, Time = 32, Size = 64, All = 127 };
    int seen = 0;
    // These are the lines between the magic line and the empty line: the magic line is 18 bytes,
    // so the first key starts at offset 19.
    for (const QByteArray &line : start.mid(Magic.size() + 1, end - Magic.size() - 1).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        bool ok = true;
        int field = 0;
        if (key == "path") {
            field = Path;
            header.scriptPath = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        } else if (key == "encoding") {
            field = Encoding;
            ok = value == "utf-8" || value == "windows-1252";
            header.format.encoding = value == "utf-8" ? TextFileFormat::Encoding::Utf8
                                                      : TextFileFormat::Encoding::Windows1252;
        } else if (key == "line-ends") {
            field = LineEnds;
            ok = value == "lf" || value == "crlf";
            header.format.lineEnds = value == "lf" ? TextFileFormat::LineEnds::Lf : TextFileFormat::LineEnds::CrLf;
        } else if (key == "disk") {
            field = Disk;
            const std::optional<FileStamp> stamp = parseStamp(value);
            ok = stamp.has_value();
            header.diskStamp = stamp.value_or(FileStamp{});
        } else if (key == "pid") {
            field = Pid;
            header.pid = value.toLongLong(&ok);
            ok = ok && header.pid > 0;
        } else if (key == "time") {
            field = Time;
            header.time = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
            ok = header.time.isValid();
        } else if (key == "size") {
            field = Size;
            header.textSize = value.toLongLong(&ok);
            ok = ok && header.textSize >= 0 && header.textSize <= MaxTextBytes;
        }
        // An unknown key (field 0), a bad value or a repeated key rejects the whole header.
        if (!ok || field == 0 || (seen & field))
            return std::nullopt;
        seen |= field;
    }
    if (seen != All)
        return std::nullopt;
    if (headerLength)
        *headerLength = end + 2;
    return header;
}

std::optional<Contents> parse(const QByteArray &bytes)
{
    qsizetype length = 0;
    // Only the first MaxHeaderBytes are searched for the header. The text must match textSize
    // exactly, so a file that is cut short or has extra bytes is rejected.
    const std::optional<RecoveryHeader> header = parseHeader(bytes.left(MaxHeaderBytes), &length);
    if (!header || bytes.size() - length != header->textSize)
        return std::nullopt;
    return Contents{*header, bytes.mid(length)};
}

QString fileName(qint64 pid, const QString &token, Kind kind)
{
    // For example, pid 1234 with token "k3x9a0bz" and Kind::Live gives "1234-k3x9a0bz.recovery".
    return QStringLiteral("%1-%2.%3")
        .arg(pid)
        .arg(token, kind == Kind::Live ? QStringLiteral("recovery") : QStringLiteral("claimed"));
}

QString setAsideName(const QString &fileName)
{
    // The ".damaged" suffix does not match ownerOf's pattern, so ownerOf returns nothing for a
    // file set aside.
    return fileName + QStringLiteral(".damaged");
}

std::optional<Owner> ownerOf(const QString &name)
{
    // Temporary files of older versions carry no writer's pid: ".<name>.<random>.tmp".
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\.?)([1-9][0-9]{0,18})-[0-9a-z]+\\.(?:recovery|claimed)(\\.(?:[1-9][0-9]*-)?[0-9a-z]+\\.tmp)?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    // A temporary file has both the leading dot and the suffix; anything else is not ours.
    const bool hidden = match.capturedLength(1) > 0;
    const bool temporary = match.capturedLength(3) > 0;
    bool ok = false;
    // A 19-digit value can exceed qint64, in which case toLongLong clears ok and the name is
    // rejected.
    const qint64 pid = match.captured(2).toLongLong(&ok);
    if (hidden != temporary || !ok)
        return std::nullopt;
    // The pid returned is the one at the start of the name, not the writer pid inside a ".tmp"
    // suffix.
    return Owner{pid, temporary};
}

QString newToken()
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString token;
    for (int i = 0; i < 8; ++i)
        token += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return token;
}

} // namespace RecoveryCopy
