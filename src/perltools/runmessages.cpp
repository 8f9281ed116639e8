/*
 * Gives each terminal run a new messages file name and picks up perl's output when the companion
 * renames that file. expect makes NAME.part, watches the runtime folder, and records the name as
 * pending and latest together with its line map. On each change in a watched folder, folderChanged
 * looks for NAME.STATUS for every pending name. take removes that file and reads and parses it
 * only for the latest run. Watching stops once nothing is pending.
 */
#include "runmessages.h"

#include "execution/runfile.h"
#include "platform/regularfile.h"
#include "platform/userfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// What the companion keeps (1 MB) and its last line, with room to spare.
constexpr qint64 FileLimit = 2 << 20;

} // namespace

RunMessages::RunMessages(const UserFolders &folders, QObject *parent) : QObject(parent), m_folders(folders)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &RunMessages::folderChanged);
}

RunMessages::Expected RunMessages::expect(const QString &runFilePath, const RunLineMap &map)
{
    const UserFolders::Folder folder = m_folders.makeRuntimeFolder();
    if (!folder.ok())
        return {{}, folder.error};
    // Named after the run file, which is unique in its folder; made here, new, so that it is
    // this user's own file that the companion writes to.
    const QString name = QDir(folder.path).filePath(QFileInfo(runFilePath).completeBaseName() + QStringLiteral(".MSG"));
    const runfile::NewFile made = runfile::writeNewFile(name + QStringLiteral(".part"), QByteArray());
    // When the .part file cannot be made, expect returns its error and no environment entry.
    if (!made.ok())
        return {{}, made.error};
    // The watcher reports that the folder changed, not which file changed, which is why
    // folderChanged scans every pending name.
    if (!m_watcher.directories().contains(folder.path))
        m_watcher.addPath(folder.path);
    m_pending << name;
    m_latest = name;
    m_map = map;
    return {{QLatin1String(Variable) + QLatin1Char('=') + name}, QString()};
}

std::optional<int> RunMessages::finalStatus(const QString &name) const
{
    const QFileInfo file(name);
    // NAME.part is skipped because "part" does not read as a number; the first entry whose suffix
    // does read as one gives the status.
    const QStringList found = file.dir().entryList({file.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &entry : found) {
        bool number = false;
        const int status = entry.mid(file.fileName().size() + 1).toInt(&number);
        if (number)
            return status;
    }
    return std::nullopt;
}

void RunMessages::folderChanged()
{
    // This loops over a copy because take removes names from m_pending.
    const QStringList pending = m_pending;
    for (const QString &name : pending) {
        if (const std::optional<int> status = finalStatus(name))
            take(name, *status);
    }
    if (m_pending.isEmpty() && !m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
}

void RunMessages::take(const QString &name, int status)
{
    const bool latest = name == m_latest;
    m_pending.removeOne(name);
    const QString path = name + QLatin1Char('.') + QString::number(status);
    // Only the latest run's file is read, up to FileLimit; the files of earlier runs are removed
    // unread.
    const FileBytes file = latest ? readRegularFile(path, FileLimit) : FileBytes();
    QFile::remove(path);
    if (!latest || !file.ok || !m_map)
        return;
    QList<perlmessages::Message> mapped;
    const QList<perlmessages::Message> messages =
        perlmessages::parse(QString::fromUtf8(file.bytes), status, m_map->names());
    for (perlmessages::Message message : messages) {
        if (const std::optional<int> line = m_map->scriptLine(message.file, message.line); line && message.line > 0) {
            message.line = *line;
            mapped << message;
        }
    }
    emit arrived(mapped, status);
}
