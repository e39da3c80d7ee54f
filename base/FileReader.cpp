#include "base/FileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing drops the advisory lock
}

namespace {

OpenError OpenErrorFor(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return OpenError::NotFound;
    case EACCES:
    case EPERM: return OpenError::AccessDenied;
    case EISDIR:
    case ENXIO:
    case ENODEV: return OpenError::NotRegularFile;
    default: return OpenError::Unreadable;
    }
}

} // namespace

OpenError FileReader::Open(const char* path)
{
    if (m_fd >= 0 || path == nullptr)
        return OpenError::Unreadable;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return OpenErrorFor(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return OpenErrorFor(error);
    }
    if (!S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return OpenError::NotRegularFile;
    }
    // Someone holding an exclusive lock is writing the file: refuse, as a
    // share-deny-write open would.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return OpenError::InUse;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    return OpenError::None;
}

bool FileReader::ReadAt(uint64_t offset, std::span<uint8_t> out) const
{
    if (m_fd < 0 || offset > m_size || out.size() > m_size - offset)
        return false;
    size_t done = 0;
    while (done < out.size()) {
        uint64_t at = offset + done;
        if (at > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
            return false;
        ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // an error, or the file shrank under us
        done += static_cast<size_t>(n);
    }
    return true;
}
