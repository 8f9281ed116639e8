#include "perlmessages.h"

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace perlmessages {
namespace {

// Plain comparisons of UTF-16 units: the parser makes dozens per message, and Qt's general
// comparisons cost a call each.
bool begins(QStringView text, std::u16string_view start)
{
    return static_cast<size_t>(text.size()) >= start.size()
        && std::memcmp(text.utf16(), start.data(), start.size() * sizeof(char16_t)) == 0;
}

bool ends(QStringView text, std::u16string_view end)
{
    return static_cast<size_t>(text.size()) >= end.size()
        && std::memcmp(text.utf16() + text.size() - end.size(), end.data(), end.size() * sizeof(char16_t)) == 0;
}

bool startsWithAny(QStringView text, std::initializer_list<std::u16string_view> starts)
{
    if (text.isEmpty())
        return false;
    for (std::u16string_view start : starts)
        if (start.front() == text.front().unicode() && begins(text, start))
            return true;
    return false;
}

// The forms of a message's head (its first line up to " at FILE line N"), told by how the head
// starts and ends so that no search through it is needed.
enum Form : quint8 { Other, ErrorForm, WarningForm };

bool endsWithAny(QStringView text, std::initializer_list<std::u16string_view> endings)
{
    if (text.isEmpty())
        return false;
    for (std::u16string_view end : endings)
        if (end.back() == text.back().unicode() && ends(text, end))
            return true;
    return false;
}

Form formOf(QStringView head)
{
    // Perl's warnings that show up among compilation errors.
    if (startsWithAny(head, {u"Useless use of ", u"Use of ", u"Name \"", u"Possible ", u"Unquoted string ",
                             u"Found = in conditional", u"Statement unlikely to be reached",
                             u"Parentheses missing around", u"Misplaced _ in number", u"Unrecognized escape",
                             u"Prototype mismatch", u"Scalar value @", u"Odd number of elements", u"Ambiguous ",
                             u"Operator or semicolon missing", u"Applying pattern match", u"Warning: ",
                             u"\"my\" variable ", u"\"our\" variable ", u"\"state\" variable "})
        || endsWithAny(head, {u" found where operator expected", u" redefined", u" is deprecated", u" is experimental",
                              u"interpreted as function"}))
        return WarningForm;
    // Perl's compilation errors: fatal wherever they appear.
    if (startsWithAny(head, {u"syntax error", u"Global symbol ", u"Can't locate ", u"Compilation failed in require",
                             u"BEGIN failed--compilation aborted", u"Missing right curly", u"Unmatched right",
                             u"Can't find string terminator"})
        || (begins(head, u"Bareword \"") && ends(head, u" in use")) || ends(head, u" not terminated"))
        return ErrorForm;
    return Other;
}

bool isSummary(QStringView line, bool *compilationFailed)
{
    *compilationFailed = ends(line, u" had compilation errors.") || ends(line, u" has too many errors.")
        || (begins(line, u"Execution of ") && ends(line, u" aborted due to compilation errors."));
    return *compilationFailed || ends(line, u" syntax OK");
}

int readNumber(QStringView text, qsizetype *at)
{
    qsizetype i = *at;
    int value = 0;
    while (i < text.size() && text[i].isDigit() && value < 100000000)
        value = value * 10 + (text[i++].unicode() - '0');
    if (i == *at)
        return -1;
    *at = i;
    return value;
}

// Where perl names a place at the end of a message's first line.
struct Place {
    qsizetype at = 0; // where " at FILE" starts
    QStringView file;
    int line = 0;
    bool quoteOpen = false; // a near "…" quotation goes on on the next line
};

// The end of ", <FH> line M" or ", <FH> chunk M" at at, else at itself.
qsizetype afterHandle(QStringView text, qsizetype at)
{
    if (!begins(text.mid(at), u", <"))
        return at;
    const qsizetype close = text.indexOf(u'>', at + 3);
    if (close < 0)
        return at;
    qsizetype i = close + 1;
    if (begins(text.mid(i), u" line "))
        i += 6;
    else if (begins(text.mid(i), u" chunk "))
        i += 7;
    else
        return at;
    return readNumber(text, &i) < 0 ? at : i;
}

// Whether what follows the line number closes a place; sets quoteOpen for a quotation that
// goes on.
bool isPlaceEnd(QStringView rest, bool *quoteOpen)
{
    *quoteOpen = false;
    if (rest == u"." || rest == u" during global destruction." || rest == u", at EOF" || rest == u", at end of line")
        return true;
    if (!begins(rest, u", near \""))
        return false;
    const QStringView quoted = rest.mid(8);
    *quoteOpen = !(quoted.size() > 0 && quoted.endsWith(u'"'));
    return true;
}

// The file between " at " and " line " ending at lineAt: the longest of the script's names that
// fits there, else the text after the last " at ".
QStringView fileBefore(QStringView text, qsizetype lineAt, const QStringList &names)
{
    qsizetype best = -1;
    for (const QString &name : names) {
        const qsizetype start = lineAt - name.size();
        if (!name.isEmpty() && start >= 4 && (best < 0 || start < best) && text.mid(start - 4, 4) == u" at "
            && text.mid(start, name.size()) == name)
            best = start;
    }
    if (best < 0 && lineAt >= 5) {
        const qsizetype at = text.lastIndexOf(u" at ", lineAt - 5);
        if (at >= 0)
            best = at + 4;
    }
    return best < 0 ? QStringView() : text.mid(best, lineAt - best);
}

bool findPlace(QStringView text, const QStringList &names, Place *place)
{
    for (qsizetype lineAt = text.indexOf(u" line "); lineAt > 0; lineAt = text.indexOf(u" line ", lineAt + 1)) {
        qsizetype end = lineAt + 6;
        const int number = readNumber(text, &end);
        if (number < 0)
            continue;
        if (!isPlaceEnd(text.mid(afterHandle(text, end)), &place->quoteOpen))
            continue;
        const QStringView file = fileBefore(text, lineAt, names);
        if (file.isEmpty())
            continue;
        place->at = file.data() - text.data() - 4;
        place->file = file;
        place->line = number;
        return true;
    }
    return false;
}

// "  (Might be a runaway multi-line "" string starting on line N)"
int runawayStart(QStringView hint)
{
    if (!hint.contains(u"(Might be a runaway multi-line "))
        return 0;
    const qsizetype at = hint.indexOf(u"string starting on line ");
    if (at < 0)
        return 0;
    qsizetype i = at + 24;
    return qMax(0, readNumber(hint, &i));
}

} // namespace

QList<Message> parse(QStringView standardError, int exitStatus, const QStringList &scriptNames)
{
    QList<Message> messages;
    std::vector<qsizetype> heads; // where each message's head ends in its text
    QString lastFile;              // shared by the messages naming the same file
    qsizetype messageStart = 0; // of the message being read, in standardError
    qsizetype messageEnd = 0;
    bool open = false;       // a message is being read
    bool quoteOpen = false;  // its near "…" quotation goes on
    qsizetype failedBefore = 0; // the messages before this index precede a failed compilation

    const auto finish = [&] {
        if (open)
            messages.last().text = standardError.mid(messageStart, messageEnd - messageStart).toString();
        open = false;
        quoteOpen = false;
    };

    qsizetype start = 0;
    while (start < standardError.size()) {
        qsizetype end = standardError.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? standardError.size() : end + 1;
        if (end < 0)
            end = standardError.size();
        QStringView line = standardError.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);

        const qsizetype lineEnd = start + line.size();
        if (open && quoteOpen) {
            messageEnd = lineEnd;
            quoteOpen = !line.endsWith(u'"');
        } else if (open && !line.isEmpty() && (line[0] == u' ' || line[0] == u'\t')) {
            messageEnd = lineEnd;
            if (const int from = runawayStart(line))
                messages.last().runawayStart = from;
        } else if (!line.trimmed().isEmpty()) {
            finish();
            bool compilationFailed = false;
            if (isSummary(line, &compilationFailed)) {
                if (compilationFailed)
                    failedBefore = messages.size();
            } else {
                Message message;
                Place place;
                const bool placed = findPlace(line, scriptNames, &place);
                if (placed) {
                    if (place.file != lastFile)
                        lastFile = place.file.toString();
                    message.file = lastFile;
                    message.line = place.line;
                    message.fromOtherFile = !scriptNames.contains(message.file);
                    quoteOpen = place.quoteOpen;
                }
                heads.push_back(placed ? place.at : line.size());
                messages.append(std::move(message));
                open = true;
                messageStart = start;
                messageEnd = lineEnd;
            }
        }
        start = next;
    }
    finish();

    if (exitStatus != 0) {
        for (qsizetype i = 0; i < messages.size(); ++i) {
            Message &message = messages[i];
            const bool last = i == messages.size() - 1;
            const Form form = last ? ErrorForm : formOf(QStringView(message.text).left(heads[static_cast<size_t>(i)]));
            const bool fatal = form == ErrorForm || (i < failedBefore && form != WarningForm);
            message.severity = fatal ? Severity::Error : Severity::Warning;
        }
    }
    return messages;
}

} // namespace perlmessages
