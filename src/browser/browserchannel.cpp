/*
 * Turns messages into escaped, tab-separated lines and splits received bytes back into messages.
 * encode joins the escaped fields. Reader::feed collects bytes across calls until a line feed
 * arrives, then hands the line to decode. Each result, fields or error, is queued, and next()
 * hands them out in arrival order.
 */
#include "browserchannel.h"

namespace browserchannel {

namespace {

// Works on the UTF-8 bytes; the four special characters are single ASCII bytes, so multibyte
// characters pass through untouched.
QByteArray escaped(const QString &field)
{
    const QByteArray utf8 = field.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// A raw tab ends a field, and the last field is added after the loop. So an empty line gives one
// empty field, and a, tab, b gives two.
Received decode(const QByteArray &line)
{
    Received received;
    QByteArray field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '\t') {
            received.fields << QString::fromUtf8(field);
            field.clear();
        } else if (c != '\\') {
            field += c;
        } else {
            // A backslash as the line's last byte reads as a zero byte, which the switch refuses
            // like any other unknown escape.
            const char next = i + 1 < line.size() ? line.at(++i) : '\0';
            switch (next) {
            case '\\': field += '\\'; break;
            case 't': field += '\t'; break;
            case 'n': field += '\n'; break;
            case 'r': field += '\r'; break;
            default:
                // The whole line is refused with no fields, so no half-decoded message reaches the
                // receiver.
                return {{}, QStringLiteral("A message holds a backslash that starts no known escape.")};
            }
        }
    }
    received.fields << QString::fromUtf8(field);
    return received;
}

} // namespace

QByteArray encode(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += escaped(fields.at(i));
    }
    // After escaping, no field holds a raw line feed, so this is the line's only line end.
    return line + '\n';
}

void Reader::feed(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        // Once a line passes the limit, its bytes are no longer kept until the line feed that ends
        // it; that line feed then queues one error for the whole line.
        if (!m_overlong) {
            m_pending += bytes.mid(start, stop - start);
            if (m_pending.size() > m_lineLimit) {
                m_pending.clear();
                m_overlong = true;
            }
        }
        // Bytes after the last line feed stay pending for the next call.
        if (end < 0)
            break;
        if (m_overlong)
            m_ready << Received{{}, QStringLiteral("A message longer than %1 bytes was refused.").arg(m_lineLimit)};
        else
            m_ready << decode(m_pending);
        m_pending.clear();
        m_overlong = false;
        start = end + 1;
    }
}

std::optional<Received> Reader::next()
{
    if (m_ready.isEmpty())
        return std::nullopt;
    return m_ready.takeFirst();
}

} // namespace browserchannel
