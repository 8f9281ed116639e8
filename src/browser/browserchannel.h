#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The lines the editor and its browser program exchange over the browser's standard input and
// output. A message is a list of fields, the first naming what it is; on the wire the fields are
// UTF-8, separated by tabs and ended by a line feed, with a backslash, tab, line feed or carriage
// return inside a field written as \\, \t, \n or \r. So an address or a value holding any of
// them arrives whole and can never start a message of its own.
namespace browserchannel {

// Editor to browser: open a window on the address (may be empty), on the screen that holds the
// point (the editor's centre, global coordinates): "open", address, x, y.
inline const QString Open = QStringLiteral("open");
// Both ways: a settings value, "set", section, key, value. The editor sends the values a window
// reads before each "open"; the browser sends those a window writes (its size when closed).
inline const QString Set = QStringLiteral("set");

// The CGI workbench's Page views, each named by an id the editor chooses.
// Editor to browser: show the file's contents (the browser only reads it) as the content type
// ("text/html; charset=UTF-8") in the page view's window, captioned, relative addresses against
// base, on the screen that holds the point: "page", id, file, type, base, caption, x, y.
inline const QString Page = QStringLiteral("page");
// Editor to browser: the page view goes, "pageclose", id.
inline const QString PageClose = QStringLiteral("pageclose");
// Browser to editor: the page has loaded, "pageshown", id, "1" or "0" (failed).
inline const QString PageShown = QStringLiteral("pageshown");
// Browser to editor: a form was sent in the page, "pageform", id, method, action, enctype,
// then the fields' names and values in turn.
inline const QString PageForm = QStringLiteral("pageform");
// Browser to editor: a link was followed in the page, "pagelink", id, address.
inline const QString PageLink = QStringLiteral("pagelink");

// The message as one line, its line feed included.
QByteArray encode(const QStringList &fields);

// One line from the other side: the fields, or why the line was refused.
struct Received {
    QStringList fields;
    QString error;
};

// Splits the bytes from the other side into messages. A line longer than the limit is refused
// whole (its bytes are dropped as they come, so a stream without line feeds costs no memory);
// a line with a backslash that starts no known escape is refused.
class Reader {
public:
    static constexpr qsizetype DefaultLineLimit = 1 << 20;
    explicit Reader(qsizetype lineLimit = DefaultLineLimit) : m_lineLimit(lineLimit) {}

    void feed(const QByteArray &bytes);
    // The next complete line, in order; nothing while the next one is still incomplete.
    std::optional<Received> next();

private:
    qsizetype m_lineLimit;
    QByteArray m_pending;    // bytes after the last complete line
    bool m_overlong = false; // dropping the rest of a line over the limit
    QList<Received> m_ready;
};

} // namespace browserchannel
