/*
 * Owns a POSIX descriptor, writes every byte through partial writes, and closes the real
 * descriptor at most once.
 */
#include "posixfile.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

PosixFile::~PosixFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PosixFile::writeAll(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Each write, capped at 1 GiB, may be partial; the loop advances past what went out.
        const ssize_t written = ::write(m_fd, p, std::min<qsizetype>(left, qsizetype(1) << 30));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

bool PosixFile::close()
{
    const int fd = m_fd;
    // Set before closing, so the destructor never closes it again.
    m_fd = -1;
    // Linux releases the descriptor even when close fails, so it is never retried.
    return ::close(fd) == 0;
}
