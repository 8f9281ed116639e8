#pragma once

#include "fileerrors.h"
#include "routinerecord.h"

#include <QByteArray>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

// An open library file: records of RoutineRecord::Size bytes counted from 1, no header. The
// record count is the file's length divided by the record size, rounded down, when it is opened;
// it then follows the operations. A failed operation returns false and keeps why in error().
class LibraryFile {
public:
    // The most records a library may hold: the record editor counts and shows record numbers
    // as int.
    static constexpr qint64 MaxCount = std::numeric_limits<int>::max();

    ~LibraryFile();
    LibraryFile(const LibraryFile &) = delete;
    LibraryFile &operator=(const LibraryFile &) = delete;

    // Opens a regular file for reading and writing, creating it (empty) when missing. A file
    // of more than MaxCount records is refused and left as it is.
    static std::unique_ptr<LibraryFile> open(const QString &path, FileError &error);
    // The refusal for a file of this length when it holds more than MaxCount records.
    static std::optional<FileError> refusedLength(qint64 length);

    const QString &path() const { return m_path; }
    int count() const { return int(m_count); }
    const FileError &error() const { return m_error; }

    // Record n, 1 <= n <= count().
    bool read(qint64 n, RoutineRecord &record);
    // Records 1 to count() as they lie in the file.
    bool readAll(QByteArray &records);
    // Writes record n in place; n may be count() + 1, which adds a record (up to MaxCount).
    bool write(qint64 n, const RoutineRecord &record);
    // Removes record n, moving the later ones up, and leaves exactly count() records. The file is
    // replaced as a whole, so a failure leaves it as it was.
    bool remove(qint64 n);
    // Drops whatever follows the last whole record; the records themselves are not written.
    bool compact();

private:
    LibraryFile(QString path, int fd, qint64 count);
    bool fail(int systemError);
    bool failPastEnd();
    // Replaces the file by these records and opens it again.
    bool replaceWith(const QByteArray &records);

    QString m_path;
    int m_fd;
    qint64 m_count; // at most MaxCount
    FileError m_error;
};
