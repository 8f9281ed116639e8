#pragma once

#include <QByteArray>
#include <QString>

#include "regularfile.h" // systemErrorText

// An open POSIX file descriptor, closed when it goes out of scope. Writers call close()
// themselves, because only its result tells whether the data reached the file.
class PosixFile {
public:
    explicit PosixFile(int fd) : m_fd(fd) {}
    ~PosixFile();
    PosixFile(const PosixFile &) = delete;
    PosixFile &operator=(const PosixFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Both return false with errno set.
    bool writeAll(const QByteArray &bytes);
    bool close();

private:
    int m_fd;
};
