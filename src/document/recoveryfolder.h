#pragma once

#include "platform/userfolders.h"
#include "recoverycopy.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The folder of recovery copies ($XDG_STATE_HOME/velmora/recovery): writes this editor's copy,
// and finds, claims, reads and removes the copies that editors which have ended left behind.
// A copy belongs to the process its file name names (see RecoveryCopy::fileName); claiming one
// renames it to a name of the claimer, so of several editors starting together only one gets it.
class RecoveryFolder {
public:
    explicit RecoveryFolder(UserFolders folders);

    QString path() const; // "" without a home folder
    QString filePath(const QString &name) const;

    // Writes the file atomically (temporary file, sync, rename), making the folder first with
    // mode 0700. Returns "" or why it failed.
    QString write(const QString &name, const QByteArray &bytes) const;

    struct Claimed {
        QString file; // its path now, under a name of the claimer
        RecoveryHeader header;
    };
    struct SetAside {
        QString file;   // its path now (see RecoveryCopy::setAsideName)
        QString reason; // why it cannot be restored, a sentence for the user
    };
    struct Abandoned {
        QList<Claimed> copies;
        QList<SetAside> damaged;
    };
    // Claims the copies whose owner is not running (isRunning answers for a pid) and that can
    // be read whole; files not named like copies are left as they are. A copy of an ended
    // owner that cannot be read whole (cut short, a header that is not ours, not a regular
    // file) is renamed out of the way, so it is told about once and never offered. Temporary
    // files whose writer has ended are removed.
    Abandoned claimAbandoned(qint64 ownPid, const std::function<bool(qint64)> &isRunning) const;

    struct Read {
        std::optional<RecoveryCopy::Contents> contents;
        QString error; // when there are no contents: the file's path and why
    };
    // Reads a whole copy, without blocking: anything but a regular file is refused, and so is
    // a file larger than the largest copy.
    static Read read(const QString &file);
    // Both return "" or why they failed.
    static QString rename(const QString &from, const QString &to);
    static QString remove(const QString &file); // a file that is not there counts as removed

private:
    UserFolders m_folders;
};

// Whether the process exists and runs a program file of the same name as this process's own,
// so a pid that another program has taken since does not count.
bool isRunningEditor(qint64 pid);
