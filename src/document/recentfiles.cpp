#include "recentfiles.h"

#include "settings/settings.h"
#include "historyfile.h"
#include "platform/prompts.h"
#include "platform/regularfile.h"
#include "platform/userfolders.h"
#include "platform/wholefile.h"
#include "textfilecodec.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// A failed write keeps the old file whole.
std::optional<QString> saveText(const QString &path, const QByteArray &bytes)
{
    const FileWriteResult written = writeWholeFile(path, bytes);
    if (written.ok)
        return std::nullopt;
    return QStringLiteral("%1: %2").arg(path, written.error);
}
} // namespace

RecentFiles::RecentFiles(const Settings &settings, Prompts &prompts, QString programHistoryPath,
                         const UserFolders &folders, QObject *parent)
    : QObject(parent), m_settings(settings), m_prompts(prompts), m_programHistoryPath(std::move(programHistoryPath)),
      m_folders(folders)
{
    m_entries.fill(Settings::Untitled);
}

void RecentFiles::load()
{
    std::array<QString, 4> loaded;
    for (int n = 1; n <= 4; ++n)
        loaded[n - 1] = m_settings.recent(n);
    if (loaded == m_entries)
        return;
    m_entries = loaded;
    emit entriesChanged();
}

void RecentFiles::noteOpenedOrSaved(const QString &path)
{
    if (std::find(m_entries.begin(), m_entries.end(), path) != m_entries.end())
        storeEntries();
    else
        pushRecent(path);
}

void RecentFiles::pushRecent(const QString &path)
{
    const HistoryText history = readHistory();
    const QString pushedOut = m_entries[3];
    std::move_backward(m_entries.begin(), m_entries.end() - 1, m_entries.end());
    m_entries[0] = path;
    storeEntries();
    emit entriesChanged();

    if (const std::optional<QString> failure =
            writeHistory(HistoryFile::pushed(history.text, pushedOut), history.error))
        reportSaveFailureOnce(*failure);
}

// The script itself was saved; a history that cannot be kept is said once, not on every save.
void RecentFiles::reportSaveFailureOnce(const QString &reasons)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    m_prompts.message({QStringLiteral("The list of recent scripts could not be saved.\n") + reasons,
                       QStringLiteral("Velmora Editor"), Prompts::Icon::Warning, QMessageBox::Ok});
}

QStringList RecentFiles::history(int maxEntries) const
{
    const HistoryText history = readHistory();
    if (!history.error.isEmpty()) {
        m_prompts.message({QStringLiteral("The list of recent scripts cannot be read.\n") + history.error,
                           QStringLiteral("Velmora Editor"), Prompts::Icon::Warning, QMessageBox::Ok});
    }
    return HistoryFile::entries(history.text, maxEntries);
}

void RecentFiles::storeEntries() const
{
    for (int n = 1; n <= 4; ++n)
        m_settings.store().write(QLatin1String(keys::Options), keys::recentName(n), m_entries[n - 1]);
}

QString RecentFiles::userHistoryPath() const
{
    const QString folder = m_folders.dataFolderPath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QFileInfo(m_programHistoryPath).fileName();
}

QString RecentFiles::historyFilePath() const
{
    const QString user = userHistoryPath();
    return !user.isEmpty() && QFileInfo::exists(user) ? user : m_programHistoryPath;
}

RecentFiles::HistoryText RecentFiles::readHistory() const
{
    const QString path = historyFilePath();
    if (!QFileInfo::exists(path))
        return {};
    const FileBytes file = readRegularFile(path, MaxHistoryBytes, QStringLiteral("read as the list of recent scripts"));
    if (!file.ok)
        return {QString(), QStringLiteral("%1: %2").arg(path, file.error)};
    // Files written by older versions may be Latin-1; ours are UTF-8.
    return {TextFileCodec::decodeCharacters(file.bytes), QString()};
}

std::optional<QString> RecentFiles::writeHistory(const QString &text, const QString &readError) const
{
    const QByteArray bytes = text.toUtf8();
    // Once there is a per-user copy it is the one read, so it is the one kept up to date.
    const QString current = historyFilePath();
    // A file that could not be read is not written over: it may be a pipe, or hold more than
    // the one entry the new text would keep.
    std::optional<QString> failure = readError.isEmpty() ? saveText(current, bytes) : std::optional(readError);
    if (!failure || current != m_programHistoryPath)
        return failure;
    const UserFolders::Folder folder = m_folders.makeDataFolder();
    if (!folder.ok())
        return *failure + QLatin1Char('\n') + folder.error;
    const std::optional<QString> userFailure = saveText(userHistoryPath(), bytes);
    if (!userFailure)
        return std::nullopt;
    return *failure + QLatin1Char('\n') + *userFailure;
}
