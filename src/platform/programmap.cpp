/*
 * Parses the program map into entries and problems, both keyed by a normalised name, and answers
 * lookups by that same name. parse reads line by line; load puts a size-limited file read in front
 * of it and turns a read failure into a problem for every name. expandCommand goes word by word
 * over the split alternative, so substitutions never split or merge words.
 */
#include "programmap.h"

#include "commandline.h"
#include "regularfile.h"

#include <QRegularExpression>

#include <optional>

namespace {
// Case and a trailing ".exe" are ignored: " Notepad.EXE " and "notepad" give the same key.
QString normalName(QString name)
{
    name = name.trimmed().toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}
} // namespace

ProgramMap ProgramMap::parse(const QString &text, const QString &source)
{
    ProgramMap map;
    map.m_source = source;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression blank(QStringLiteral("\\s"));
    static const QRegularExpression nameEnd(QStringLiteral("[\\s=]"));
    // Lines count from 1 for the messages; a duplicate name replaces the earlier entry, since
    // insert overwrites.
    for (qint64 number = 1; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString place = QStringLiteral("%1 line %2").arg(source, QString::number(number));
        const int eq = line.indexOf(QLatin1Char('='));
        const QString name = normalName(line.left(eq));
        // A program's name is one word: blanks before the first '=' mean the '=' is missing
        // (and any '=' is part of an argument).
        if (eq <= 0 || name.contains(blank)) {
            // The problem is keyed to the first word before a blank or '=', so "foo bar = x" is
            // reported for foo.
            map.m_problems.append({normalName(line.section(nameEnd, 0, 0, QString::SectionSkipEmpty)),
                                   QStringLiteral("%1 is not understood: \"%2\" (each line is \"name = command\").")
                                       .arg(place, line)});
            continue;
        }
        QStringList alternatives;
        // Alternatives are split at "||"; empty ones, as in "a || || b", are dropped.
        for (const QString &alternative : line.mid(eq + 1).split(QLatin1String("||"))) {
            if (!alternative.trimmed().isEmpty())
                alternatives << alternative.trimmed();
        }
        if (alternatives.isEmpty()) {
            map.m_problems.append(
                {name, QStringLiteral("%1 names no command after \"=\": \"%2\".").arg(place, line)});
            continue;
        }
        map.m_entries.insert(name, {alternatives, number});
    }
    return map;
}

ProgramMap ProgramMap::load(const QString &path)
{
    const FileBytes file = readRegularFile(path, SizeLimit);
    if (!file.ok) {
        ProgramMap map;
        map.m_source = path;
        map.m_problems.append({QString(), QStringLiteral("%1: %2").arg(path, file.error)});
        return map;
    }
    return parse(QString::fromUtf8(file.bytes), path);
}

QStringList ProgramMap::alternatives(const QString &program) const
{
    return m_entries.value(normalName(program)).alternatives;
}

QString ProgramMap::entryPlace(const QString &program) const
{
    const auto entry = m_entries.constFind(normalName(program));
    return entry == m_entries.cend() ? QString() : QStringLiteral("%1 line %2").arg(m_source, QString::number(entry->line));
}

QStringList ProgramMap::problemsFor(const QString &program) const
{
    const QString name = normalName(program);
    QStringList texts;
    for (const Problem &problem : m_problems) {
        // A problem with no name (the file could not be read) belongs to every program.
        if (problem.name.isEmpty() || problem.name == name)
            texts << problem.text;
    }
    return texts;
}

namespace {
// The option inside "%NAME(option)", or nothing when the word is not of that form.
std::optional<QString> wrapped(const QString &word, QLatin1String name)
{
    // The word needs at least '%', the name, '(' and ')': for MAX, "%MAX()" (6 characters) is the
    // shortest that passes.
    if (word.size() < name.size() + 3 || !word.startsWith(QLatin1Char('%')) || !word.endsWith(QLatin1Char(')'))
        || word.mid(1, name.size()) != name || word.at(name.size() + 1) != QLatin1Char('('))
        return std::nullopt;
    // Drops "%NAME(" and ")": "%MAX(-m)" gives "-m".
    return word.mid(name.size() + 2, word.size() - name.size() - 3);
}
} // namespace

ExpandedCommand expandCommand(const QString &alternative, const QString &programFolder,
                              const QStringList &arguments, WindowState state)
{
    const bool maximised = state == WindowState::MaximizedFocus;
    // Only MaximizedFocus keeps %MAX options and only the two minimised states keep %MIN ones;
    // every other state drops both.
    const bool minimised = state == WindowState::MinimizedFocus || state == WindowState::MinimizedNoFocus;
    // Substituting word by word keeps a program folder or an argument with blanks one word.
    ExpandedCommand command;
    // %D is replaced inside a word, so "%D/bin" becomes the folder followed by "/bin". Arguments
    // from %* go in unchanged, each as its own word.
    const auto expanded = [&programFolder](QString word) { return word.replace(QLatin1String("%D"), programFolder); };
    for (const QString &word : splitCommandLine(alternative)) {
        if (word == QLatin1String("%*")) {
            command.words << arguments;
        } else if (const auto option = wrapped(word, QLatin1String("MAX"))) {
            // An empty option, as in "%MAX()", adds no word even when the window is maximised.
            if (maximised && !option->isEmpty())
                command.words << expanded(*option);
        } else if (const auto option = wrapped(word, QLatin1String("MIN"))) {
            if (minimised && !option->isEmpty())
                command.words << expanded(*option);
        } else if (const auto program = wrapped(word, QLatin1String("NEED"))) {
            command.needs << expanded(*program);
        } else {
            command.words << expanded(word);
        }
    }
    return command;
}

QStringList expandAlternative(const QString &alternative, const QString &programFolder,
                              const QStringList &arguments)
{
    // A normal window drops every %MAX and %MIN word; %NEED words are dropped here without being
    // checked.
    return expandCommand(alternative, programFolder, arguments, WindowState::NormalFocus).words;
}
