#pragma once

#include "perlmessages.h"
#include "runlinemap.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class UserFolders;

// Collects perl's messages from the runs in a terminal. Each run gets a name in the per-user
// runtime folder, which reaches the companion script in VELMORA_MESSAGES; the companion writes
// perl's standard error to NAME.part and renames it NAME.STATUS when perl ends. The folder is
// watched for that name, never waited on; the file is then read, parsed, mapped to the script's
// lines and removed. Only the latest run counts: the files of the runs before it are removed
// unread when they appear. A run whose messages never come (the terminal did not start, the
// window was closed) leaves nothing behind but its NAME.part, in the runtime folder.
class RunMessages : public QObject {
    Q_OBJECT
public:
    explicit RunMessages(const UserFolders &folders, QObject *parent = nullptr);

    // A new run on the run file that map names; the entry for its companion's environment, or
    // none and the reason when no messages file could be made.
    struct Expected {
        QStringList environment;
        QString error;
    };
    Expected expect(const QString &runFilePath, const RunLineMap &map);

    static constexpr const char *Variable = "VELMORA_MESSAGES";

signals:
    // The latest run's messages that name a place in its run file, in perl's order, with the
    // script's lines (from 1) in place of the run file's; exitStatus is perl's.
    void arrived(const QList<perlmessages::Message> &messages, int exitStatus);

private:
    void folderChanged();
    // The status of NAME's final file when it is there.
    std::optional<int> finalStatus(const QString &name) const;
    void take(const QString &name, int status);

    const UserFolders &m_folders;
    QFileSystemWatcher m_watcher;
    QStringList m_pending; // names whose final file is still to come
    QString m_latest;      // the latest run's name
    std::optional<RunLineMap> m_map; // the latest run's
};
