/*
 * Starts a command line's program detached. start maps the first word through the program map, or
 * makes that word its own single alternative. For each alternative it expands it, checks its %NEED
 * programs and its program with resolveProgram, and starts it in the current folder; the first one
 * that starts wins. Otherwise the map's problems for the name and each alternative's failure come
 * back, one per line.
 */
#include "processlauncher.h"

#include "commandline.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace {

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The folders to search: PATH, or the system's default path where PATH is not set.
QStringList searchFolders()
{
    // A PATH that is set but empty splits into one empty entry, which the search skips.
    if (qEnvironmentVariableIsSet("PATH"))
        return qEnvironmentVariable("PATH").split(QLatin1Char(':'));
    // confstr with no buffer returns the size needed, terminator included; a result of 0 leaves an
    // empty string, hence one empty entry that is skipped.
    QByteArray path(::confstr(_CS_PATH, nullptr, 0), '\0');
    if (!path.isEmpty())
        ::confstr(_CS_PATH, path.data(), path.size());
    return QString::fromLocal8Bit(path.constData()).split(QLatin1Char(':'));
}

} // namespace

ResolvedProgram resolveProgram(const QString &program)
{
    if (program.isEmpty())
        return {QString(), QStringLiteral("No program is named.")};
    // A name with a slash is a path and is never looked up on PATH.
    if (program.contains(QLatin1Char('/'))) {
        if (!QDir::isAbsolutePath(program))
            return {QString(), QStringLiteral("%1 is a relative path; programs are not started from the current "
                                              "folder, so give its full path.")
                                   .arg(program)};
        if (isExecutableFile(program))
            return {QDir::cleanPath(program), QString()};
        // Tells a missing file apart from one that exists but is not an executable regular file.
        return {QString(), QFileInfo::exists(program) ? QStringLiteral("%1 is not an executable file.").arg(program)
                                                      : QStringLiteral("%1 does not exist.").arg(program)};
    }
    for (const QString &folder : searchFolders()) {
        // An empty or relative entry stands for the current folder, or one below it.
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QString candidate = QDir(folder).filePath(program);
        if (isExecutableFile(candidate))
            return {candidate, QString()};
    }
    return {QString(), QStringLiteral("%1 was not found on the PATH.").arg(program)};
}

ProcessLauncher::ProcessLauncher(QString programFolder, ProgramMap map)
    : m_programFolder(std::move(programFolder)), m_map(std::move(map))
{
}

LaunchResult ProcessLauncher::start(const QString &commandLine, WindowState state, const QStringList &environment)
{
    QStringList words = splitCommandLine(commandLine);
    if (words.isEmpty())
        return LaunchResult::failed(QStringLiteral("The command line names no program."));
    const QString program = words.takeFirst();

    QStringList alternatives = m_map.alternatives(program);
    const bool mapped = !alternatives.isEmpty();
    // An unmapped name becomes one alternative: the program, quoted, followed by all its
    // arguments.
    if (!mapped)
        alternatives << quoteArgument(program) + QStringLiteral(" %*");

    // Why each alternative did not start, in order.
    QStringList failures;
    for (const QString &alternative : alternatives) {
        ExpandedCommand expanded = expandCommand(alternative, m_programFolder, words, state);
        QString missing;
        for (const QString &need : expanded.needs) {
            // The first %NEED program that cannot be found rules out the whole alternative.
            if (const ResolvedProgram needed = resolveProgram(need); !needed.ok()) {
                missing = needed.reason;
                break;
            }
        }
        if (!missing.isEmpty()) {
            failures << missing;
            continue;
        }
        QStringList &command = expanded.words;
        // An alternative made only of %NEED words, or of window-state words that vanished, expands
        // to no program.
        if (command.isEmpty()) {
            failures << QStringLiteral("\"%1\" names no program.").arg(alternative);
            continue;
        }
        const ResolvedProgram executable = resolveProgram(command.takeFirst());
        if (!executable.ok()) {
            failures << executable.reason;
            continue;
        }
        QProcess process;
        process.setProgram(executable.path);
        process.setArguments(command);
        process.setWorkingDirectory(QDir::currentPath());
        // Each "NAME=value" entry is split at its first '=': later '=' stay in the value, and an
        // entry without '=' sets NAME to empty.
        if (!environment.isEmpty()) {
            QProcessEnvironment changed = QProcessEnvironment::systemEnvironment();
            for (const QString &entry : environment)
                changed.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
            process.setProcessEnvironment(changed);
        }
        // startDetached does not wait; a failed start records errorString and the next alternative
        // is tried.
        if (process.startDetached())
            return LaunchResult::started();
        failures << QStringLiteral("%1 could not be started: %2").arg(executable.path, process.errorString());
    }

    // A map that could not be read, or a broken line for this name, comes first: it is the cause.
    QStringList reason = m_map.problemsFor(program);
    // The entry's place is named only for a mapped name; problems are listed even for unmapped
    // names.
    if (mapped)
        reason << QStringLiteral("None of the ways %1 gives for %2 worked:").arg(m_map.entryPlace(program), program);
    reason << failures;
    return LaunchResult::failed(reason.join(QLatin1Char('\n')));
}
