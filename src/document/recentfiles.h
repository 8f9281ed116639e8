#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Prompts;
class Settings;
class UserFolders;

// The four newest script paths (File > Recent, stored as "Recent1" to "Recent4") and the
// history file flist.dat, to whose front every path pushed out of the fourth entry goes.
// The history file lives in the program folder; where that cannot be written, in the per-user
// data folder, whose copy is then the one read and written.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    // programHistoryPath is flist.dat in the program folder; the per-user copy has the same name
    // in the data folder of folders.
    RecentFiles(const Settings &settings, Prompts &prompts, QString programHistoryPath, const UserFolders &folders,
                QObject *parent = nullptr);

    // Reads the four entries from the store ("" or "1" read as "Untitled").
    void load();
    const std::array<QString, 4> &entries() const { return m_entries; }

    // After an open or a save: a path equal to one of the four leaves them as they are (they
    // are stored again); any other path is pushed.
    void noteOpenedOrSaved(const QString &path);
    // The old fourth entry goes to the front of the history file; the entries shift down and
    // the path becomes the first. A history file that cannot be read is never written over:
    // the program folder's gives way to a per-user copy, as when it cannot be written. When no
    // place takes the history, that is said once in the object's life; the entries change all
    // the same.
    void pushRecent(const QString &path);

    // The history file's entries, newest first, at most maxEntries of them (0: no limit). A
    // history file that cannot be read (not a regular file, too large) is said, and lists none.
    QStringList history(int maxEntries) const;

    // The largest history file read: about 60,000 pushes of paths of usual length.
    static constexpr qint64 MaxHistoryBytes = 4 * 1024 * 1024;

    // The history file read now: the per-user copy when there is one, else the program folder's.
    QString historyFilePath() const;

signals:
    void entriesChanged();

private:
    void storeEntries() const;
    struct HistoryText {
        QString text;  // "" also when there is no history file yet
        QString error; // when the file is there but cannot be read: its path and why
    };
    HistoryText readHistory() const;
    // Writes where the history is read from, falling back from the program folder to the data
    // folder; the reasons, one per line, when no place took it. readError: why the current
    // file could not be read ("" when it could), which then is left as it is.
    std::optional<QString> writeHistory(const QString &text, const QString &readError) const;
    QString userHistoryPath() const;
    void reportSaveFailureOnce(const QString &reasons);

    const Settings &m_settings;
    Prompts &m_prompts;
    QString m_programHistoryPath;
    const UserFolders &m_folders;
    bool m_failureReported = false;
    std::array<QString, 4> m_entries;
};
