#pragma once

#include <QString>
#include <QStringView>

// Which part of perl's documentation answers the word under the caret: a built-in function's
// entry of perlfunc, a special variable's entry of perlvar, a module's own documentation, the
// section of perlsyn or perlop on a keyword or operator, else the documentation's index (perl).
namespace perldoc {

struct Topic {
    QString word;     // what the user asked for, as the caption names it
    QString document; // "perlfunc", "perlvar", "perlop", "perlsyn", "File::Temp", "perl"
    QString section;  // an entry ("substr", "$_", "qw") or heading of the document; "" for all of it
    bool operator==(const Topic &other) const
    {
        return word == other.word && document == other.document && section == other.section;
    }
};

// The document shown when nothing more fitting is found.
inline constexpr QStringView IndexDocument = u"perl";

// The Perl token at column (a caret position, 0 = before the first character) of line: a
// variable with its sigil ("$_", "@ARGV", "$/", "${^WARNING_BITS}"), a name with its package
// ("File::Temp", "substr"), or an operator ("=~", "<=>"). A word or variable touching the caret
// wins over an operator beside it. An element of an array or hash, or its last index
// ("$ARGV[0]", "$ENV{HOME}", "$#ARGV"), gives the array or hash ("@ARGV", "%ENV"). "" when the
// caret touches none of them.
QString wordAt(QStringView line, int column);

// The topic for word (from wordAt, or a selection) found on line. On a "use", "no" or "require"
// line naming a module, the keyword itself and the names it imports lead to the module.
Topic topicFor(const QString &word, QStringView line = {});

// The entry key of an =item's text: its first word ("substr EXPR,OFFSET" -> "substr",
// "qw/STRING/" -> "qw", "$<digits> ($1, $2, ...)" -> "$<digits>").
QString entryKey(QStringView itemText);

} // namespace perldoc
