/*
 * Maps a place in a line of Perl to the documentation topic for it. wordAt() splits the whole
 * line, from its start, into tokens (variables, names, numbers, operators and other single
 * characters) and picks the token touching the caret. topicFor() then tries, in order: perlvar,
 * the keyword and operator table, a module named on a use/no/require line, perlfunc, a package's
 * own document, and finally the index. entryKey() gives the key by which PodPage compares item
 * texts. Both tables are built once, on first use, and are only read after that.
 */
#include "perldoctopic.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>


namespace perldoc {
namespace {

// The entries of perlfunc's alphabetical listing that are called like functions. Keywords that
// perlsyn or perlop explain better (qw, m, s, tr, y, ...) are in sectionTable() instead.
const QSet<QString> &builtinFunctions()
{
    // Built on the first call only. A function-local static is initialised once, even when several
    // threads call it.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *name :
             {"__FILE__", "__LINE__", "__PACKAGE__", "__SUB__", "abs", "accept", "alarm", "atan2", "bind",
              "binmode", "bless", "break", "caller", "chdir", "chmod", "chomp", "chop", "chown", "chr", "chroot",
              "close", "closedir", "connect", "continue", "cos", "crypt", "dbmclose", "dbmopen", "defined",
              "delete", "die", "do", "dump", "each", "endgrent", "endhostent", "endnetent", "endprotoent",
              "endpwent", "endservent", "eof", "eval", "evalbytes", "exec", "exists", "exit", "exp", "fc",
              "fcntl", "fileno", "flock", "fork", "format", "formline", "getc", "getgrent", "getgrgid",
              "getgrnam", "gethostbyaddr", "gethostbyname", "gethostent", "getlogin", "getnetbyaddr",
              "getnetbyname", "getnetent", "getpeername", "getpgrp", "getppid", "getpriority",
              "getprotobyname", "getprotobynumber", "getprotoent", "getpwent", "getpwnam", "getpwuid",
              "getservbyname", "getservbyport", "getservent", "getsockname", "getsockopt", "glob", "gmtime",
              "goto", "grep", "hex", "import", "index", "int", "ioctl", "join", "keys", "kill", "last", "lc",
              "lcfirst", "length", "link", "listen", "local", "localtime", "lock", "log", "lstat", "map",
              "mkdir", "msgctl", "msgget", "msgrcv", "msgsnd", "my", "next", "no", "oct", "open", "opendir",
              "ord", "our", "pack", "package", "pipe", "pop", "pos", "print", "printf", "prototype", "push",
              "quotemeta", "rand", "read", "readdir", "readline", "readlink", "readpipe", "recv", "redo",
              "ref", "rename", "require", "reset", "return", "reverse", "rewinddir", "rindex", "rmdir", "say",
              "scalar", "seek", "seekdir", "select", "semctl", "semget", "semop", "send", "setgrent",
              "sethostent", "setnetent", "setpgrp", "setpriority", "setprotoent", "setpwent", "setservent",
              "setsockopt", "shift", "shmctl", "shmget", "shmread", "shmwrite", "shutdown", "sin", "sleep",
              "socket", "socketpair", "sort", "splice", "split", "sprintf", "sqrt", "srand", "stat", "state",
              "study", "sub", "substr", "symlink", "syscall", "sysopen", "sysread", "sysseek", "system",
              "syswrite", "tell", "telldir", "tie", "tied", "time", "times", "truncate", "uc", "ucfirst",
              "umask", "undef", "unlink", "unpack", "unshift", "untie", "use", "utime", "values", "vec", "wait",
              "waitpid", "wantarray", "warn", "write"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

struct Section {
    const char *document;
    const char *section;
};

// Keywords and operators, each with the document and section (heading or entry) about it.
const QHash<QString, Section> &sectionTable()
{
    static const QHash<QString, Section> table = [] {
        QHash<QString, Section> t;
        // Every word in the list gets the same document and section.
        const auto add = [&t](std::initializer_list<const char *> words, const char *document, const char *section) {
            for (const char *word : words)
                t.insert(QString::fromLatin1(word), {document, section});
        };
        add({"if", "unless", "else", "elsif", "while", "until"}, "perlsyn", "Compound Statements");
        add({"for"}, "perlsyn", "For Loops");
        add({"foreach"}, "perlsyn", "Foreach Loops");
        add({"given", "when", "default"}, "perlsyn", "Switch Statements");
        add({"try", "catch", "finally"}, "perlsyn", "Try Catch Exception Handling");
        add({"defer"}, "perlsyn", "defer blocks");
        // Each quote-like operator's section is its own name. The item "qw/STRING/" has entry key
        // "qw", so find() reaches it by key.
        for (const char *quote : {"q", "qq", "qw", "qx", "qr", "m", "s", "tr", "y"})
            add({quote}, "perlop", quote);
        add({"=~", "!~"}, "perlop", "Binding Operators");
        add({"==", "!=", "<=>", "eq", "ne", "cmp", "~~"}, "perlop", "Equality Operators");
        add({"<", ">", "<=", ">=", "lt", "gt", "le", "ge"}, "perlop", "Relational Operators");
        add({"isa"}, "perlop", "Class Instance Operator");
        add({"**"}, "perlop", "Exponentiation");
        add({"++", "--"}, "perlop", "Auto-increment and Auto-decrement");
        add({"->"}, "perlop", "The Arrow Operator");
        add({"!", "~", "\\"}, "perlop", "Symbolic Unary Operators");
        add({"*", "/", "%", "x"}, "perlop", "Multiplicative Operators");
        add({"+", "-", "."}, "perlop", "Additive Operators");
        add({"<<", ">>"}, "perlop", "Shift Operators");
        add({"&"}, "perlop", "Bitwise And");
        add({"|", "^"}, "perlop", "Bitwise Or and Exclusive Or");
        add({"&&"}, "perlop", "C-style Logical And");
        add({"||"}, "perlop", "C-style Logical Or");
        add({"//"}, "perlop", "Logical Defined-Or");
        add({"..", "..."}, "perlop", "Range Operators");
        add({"?", ":"}, "perlop", "Conditional Operator");
        add({"=", "+=", "-=", "*=", "/=", ".=", "%=", "x=", "**=", "&=", "|=", "^=", "<<=", ">>=", "&&=", "||=",
             "//="},
            "perlop", "Assignment Operators");
        add({",", "=>"}, "perlop", "Comma Operator");
        add({"not"}, "perlop", "Logical Not");
        add({"and"}, "perlop", "Logical And");
        add({"or", "xor"}, "perlop", "Logical or and Exclusive Or");
        add({"BEGIN", "END", "INIT", "CHECK", "UNITCHECK"}, "perlmod", "BEGIN, UNITCHECK, CHECK, INIT and END");
        return t;
    }();
    return table;
}

// Operators, longest first so that the longest one at a place wins.
constexpr QStringView Operators[] = {
    u"<=>", u"**=", u"||=", u"&&=", u"//=", u"<<=", u">>=", u"...", u"=~", u"!~", u"->", u"++", u"--", u"**",
    u"==",  u"!=",  u"<=",  u">=",  u"&&",  u"||",  u"//",  u"..",  u"<<", u">>", u"=>", u"+=", u"-=", u"*=",
    u"/=",  u".=",  u"%=",  u"&=",  u"|=",  u"^=",  u"~~",  u"=",   u"!",  u"~",  u"\\", u"?",  u":",  u",",
    u"+",   u"-",   u"*",   u"/",   u"%",   u".",   u"<",   u">",   u"&",  u"|",  u"^"};

enum class Kind { Other, Name, Variable, Operator };

struct Token {
    qsizetype start = 0;
    qsizetype end = 0; // one past the last character
    Kind kind = Kind::Other;
    QString text;
};

// Only ASCII letters, ASCII digits and the underscore make up names, so any non-ASCII letter ends
// a name.
bool isNameStart(QChar c) { return c == u'_' || (c.isLetter() && c.unicode() < 128); }
bool isNameChar(QChar c) { return isNameStart(c) || (c.isDigit() && c.unicode() < 128); }

// The end of a package-qualified name starting at i ("File::Temp").
qsizetype nameEnd(QStringView line, qsizetype i)
{
    while (i < line.size() && isNameChar(line[i]))
        ++i;
    // A "::" extends the name only when a name follows it. "File::Temp->new" ends before "->", and
    // "Foo::" gives "Foo".
    while (i + 2 < line.size() && line[i] == u':' && line[i + 1] == u':' && isNameStart(line[i + 2])) {
        i += 2;
        while (i < line.size() && isNameChar(line[i]))
            ++i;
    }
    return i;
}

// A variable starting with the sigil at i; kind Other when the sigil starts none.
Token variableAt(QStringView line, qsizetype i)
{
    const QChar sigil = line[i];
    Token token{i, i, Kind::Variable, {}};
    qsizetype j = i + 1;
    QChar shownSigil = sigil;
    // $#ARGV is the last index of @ARGV, so the '#' is skipped and the sigil shown becomes '@'. A
    // "$#" with no name after it is read further down as the punctuation variable "$#".
    if (sigil == u'$' && j < line.size() && line[j] == u'#' && j + 1 < line.size() && isNameStart(line[j + 1])) {
        shownSigil = u'@';
        ++j;
    }
    // A sigil at the very end of the line starts no variable.
    if (j >= line.size())
        return {i, i + 1, Kind::Other, {}};
    const QChar c = line[j];
    qsizetype end;
    if (isNameStart(c)) {
        end = nameEnd(line, j);
    } else if (c.isDigit() && sigil == u'$') {
        end = j;
        while (end < line.size() && line[end].isDigit())
            ++end;
    } else if (sigil == u'$' && c == u'{' && j + 1 < line.size() && line[j + 1] == u'^') {
        end = line.indexOf(u'}', j);
        if (end < 0)
            return {i, i + 1, Kind::Other, {}};
        ++end;
    } else if (sigil == u'$' && c == u'^' && j + 1 < line.size() && line[j + 1].isUpper()) {
        end = j + 2;
    } else if (sigil == u'$' && c.unicode() < 128 && c.isPunct() && c != u'{') {
        end = j + 1;
    } else {
        return {i, i + 1, Kind::Other, {}};
    }
    // $name[...] and $name{...} are elements of @name and %name.
    if (sigil == u'$' && shownSigil == u'$' && end < line.size() && isNameChar(line[end - 1])) {
        if (line[end] == u'[')
            shownSigil = u'@';
        else if (line[end] == u'{')
            shownSigil = u'%';
    }
    token.end = end;
    // The text is the sigil shown plus what follows the skipped '#', so "$#ARGV" reads "@ARGV".
    token.text = shownSigil + line.mid(j, end - j).toString();
    return token;
}

Token tokenAt(QStringView line, qsizetype i)
{
    const QChar c = line[i];
    // A sigil that starts no variable falls through, so a lone "%" or "%=" is read as an operator.
    if (c == u'$' || c == u'@' || c == u'%') {
        Token variable = variableAt(line, i);
        if (variable.kind == Kind::Variable)
            return variable;
    }
    if (isNameStart(c)) {
        const qsizetype end = nameEnd(line, i);
        return {i, end, Kind::Name, line.mid(i, end - i).toString()};
    }
    // A number is taken together with the name characters after it. "0x1F" or "10x" is therefore
    // one token, and its "x" is not read as the repetition operator.
    if (c.isDigit()) {
        qsizetype end = i;
        while (end < line.size() && isNameChar(line[end]))
            ++end;
        return {i, end, Kind::Other, {}};
    }
    // Operators are tried in table order, longest first, so "<=>" wins over "<=" and "<".
    for (QStringView op : Operators) {
        if (line.mid(i).startsWith(op))
            return {i, i + op.size(), Kind::Operator, op.toString()};
    }
    // Every token covers at least one character, so a scan over the line always moves forward.
    return {i, i + 1, Kind::Other, {}};
}

// The module a "use", "no" or "require" line names; "" for another line.
QString moduleOfLine(QStringView line)
{
    // Matches only at the start of the line after blanks. "use 5.010;" names no module, because a
    // module name may not start with a digit.
    static const QRegularExpression statement(
        QStringLiteral(R"(^\s*(?:use|no|require)\s+([A-Za-z_]\w*(?:::\w+)*))"));
    const QRegularExpressionMatch match = statement.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString wordAt(QStringView line, int column)
{
    Token atCaret;
    Token beforeCaret;
    // The line is split from its start, not around the caret, so each token has its true bounds:
    // in "$x=~" the "x" is never a name on its own.
    for (qsizetype i = 0; i < line.size();) {
        const Token token = tokenAt(line, i);
        // atCaret is the token holding the character right after the caret; beforeCaret is the
        // token holding the character right before it.
        if (token.start <= column && column < token.end)
            atCaret = token;
        if (token.start < column && column <= token.end)
            beforeCaret = token;
        i = token.end;
    }
    const auto isWord = [](const Token &t) { return t.kind == Kind::Name || t.kind == Kind::Variable; };
    // Words beat operators, and the token at the caret beats the one before it. In "$x=~/a/" with
    // the caret at column 2, atCaret is "=~" and beforeCaret is "$x", so "$x" is returned.
    for (const Token *token : {&atCaret, &beforeCaret})
        if (isWord(*token))
            return token->text;
    for (const Token *token : {&atCaret, &beforeCaret})
        if (token->kind == Kind::Operator)
            return token->text;
    return {};
}

Topic topicFor(const QString &word, QStringView line)
{
    // Numbered match variables share one perlvar entry, "$<digits>".
    static const QRegularExpression numbered(QStringLiteral(R"(^\$[1-9]\d*$)"));
    // The word stays empty, so the caption shows the document name instead.
    if (word.isEmpty())
        return {word, IndexDocument.toString(), {}};
    // A sigil alone is not a variable, so "%" goes on to the operator table.
    if (word.size() > 1 && (word[0] == u'$' || word[0] == u'@' || word[0] == u'%'))
        return {word, QStringLiteral("perlvar"), numbered.match(word).hasMatch() ? QStringLiteral("$<digits>") : word};
    // Keywords are looked up before the use-line rule, so "qw" in "use POSIX qw(floor);" still
    // leads to perlop.
    if (const auto keyword = sectionTable().constFind(word); keyword != sectionTable().constEnd())
        return {word, QString::fromLatin1(keyword->document), QString::fromLatin1(keyword->section)};
    if (const QString module = moduleOfLine(line); !module.isEmpty()) {
        static const QSet<QString> statements{QStringLiteral("use"), QStringLiteral("no"), QStringLiteral("require")};
        // On such a line, the statement keyword and any word that is not a built-in lead to the
        // module, and the topic's word becomes the module name. In "use List::Util qw(max);" the
        // word "max" gives List::Util, while a built-in such as "open" still goes to perlfunc.
        if (statements.contains(word) || !builtinFunctions().contains(word))
            return {module, module, {}};
    }
    if (builtinFunctions().contains(word))
        return {word, QStringLiteral("perlfunc"), word};
    // Any other package-qualified name is taken as the name of a module's own document.
    if (word.contains(QStringLiteral("::")))
        return {word, word, {}};
    return {word, IndexDocument.toString(), {}};
}

QString entryKey(QStringView itemText)
{
    qsizetype end = 0;
    // A variable's item keeps everything up to the first space, or the whole text when there is no
    // space.
    if (!itemText.isEmpty() && (itemText[0] == u'$' || itemText[0] == u'@' || itemText[0] == u'%')) {
        end = itemText.indexOf(u' ');
    } else {
        // Other items always keep their first character and stop at a space, '/' or '('.
        // "qw/STRING/" gives "qw", "-X FILEHANDLE" gives "-X", and an empty text gives "".
        end = 1;
        while (end < itemText.size() && !QStringView(u" /(").contains(itemText[end]))
            ++end;
    }
    return (end < 0 ? itemText : itemText.left(end)).toString();
}

} // namespace perldoc
