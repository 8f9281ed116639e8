#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The tips of TIPOFDAY.TXT and the current one.
class TipList {
public:
    // A uniform random number r with 0 <= r < 1.
    using Random = std::function<double()>;

    explicit TipList(Random random);

    // Splits the file's text into tips: a line ends at CR LF or at a lone CR, a lone LF
    // does not end a line; every line is a tip, empty ones too, nothing is trimmed.
    static QStringList splitLines(const QString &text);

    // Fills the list from the file and picks a tip. False when the name is empty, there is no
    // such file, or the file cannot be read (see loadError); the list stays empty then. A tip
    // longer than MaxTipLength is cut there and ends in "...".
    bool load(const QString &path);
    // Why the last load failed although there is a file ("" otherwise): not a regular file
    // (a FIFO would block the start), larger than MaxFileBytes, or unreadable.
    QString loadError() const { return m_loadError; }

    // The largest tip file read: a year of tips is a few kilobytes.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;
    // The longest tip shown whole: the tip window wraps a longer one only slowly.
    static constexpr int MaxTipLength = 4000;

    // Makes a random tip the current one.
    void pick();

    bool isEmpty() const { return m_tips.isEmpty(); }
    const QStringList &tips() const { return m_tips; }
    int current() const { return m_current; } // from 1; 0 while empty
    QString currentTip() const;

    // The text shown when there is no tip file.
    static QString missingFileMessage();
    // The text shown when the tip file is there but cannot be read.
    static QString unreadableFileMessage(const QString &path, const QString &reason);

private:
    Random m_random;
    QStringList m_tips;
    int m_current = 0;
    QString m_loadError;
};
