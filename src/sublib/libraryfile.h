#pragma once

#include "fileerrors.h"
#include "routinerecord.h"

#include <QByteArray>
#include <QString>

#include <memory>

// An open library file: records of RoutineRecord::Size bytes counted from 1, no header. The
// record count is the file's length divided by the record size, rounded down, when it is opened;
// it then follows the operations. A failed operation returns false and keeps why in error().
class LibraryFile {
public:
    ~LibraryFile();
    LibraryFile(const LibraryFile &) = delete;
    LibraryFile &operator=(const LibraryFile &) = delete;

    // Opens a regular file for reading and writing, creating it (empty) when missing.
    static std::unique_ptr<LibraryFile> open(const QString &path, FileError &error);

    const QString &path() const { return m_path; }
    int count() const { return m_count; }
    const FileError &error() const { return m_error; }

    // Record n, 1 <= n <= count().
    bool read(int n, RoutineRecord &record);
    // Records 1 to count() as they lie in the file.
    bool readAll(QByteArray &records);
    // Writes record n in place; n may be count() + 1, which adds a record.
    bool write(int n, const RoutineRecord &record);
    // Removes record n, moving the later ones up, and leaves exactly count() records. The file is
    // replaced as a whole, so a failure leaves it as it was.
    bool remove(int n);
    // Drops whatever follows the last whole record, replacing the file as a whole.
    bool compact();

private:
    LibraryFile(QString path, int fd, int count);
    bool fail(int systemError);
    bool failPastEnd();
    // Replaces the file by these records and opens it again.
    bool replaceWith(const QByteArray &records);

    QString m_path;
    int m_fd;
    int m_count;
    FileError m_error;
};
