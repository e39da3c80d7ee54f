#include "platform/file/ReportFile.h"

#include "platform/file/FileError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

std::string FullPath(const std::string& path)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Only a lock that someone else holds refuses; a file system without locks
// still takes the report. Devices such as /dev/null are shared by everyone and
// have nothing to empty: they are neither locked nor emptied.
bool LockAndEmpty(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode))
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    return ::ftruncate(fd, 0) == 0;
}

} // namespace

ReportFile::~ReportFile()
{
    try {
        Close();
    } catch (const FileError&) {
        // The report's fate was told already, or no one is left to tell.
    }
}

bool ReportFile::Open(const std::string& path)
{
    // Created without truncating: a file that someone else holds (the video
    // being reported on, say) must come through a refusal byte for byte, so
    // it is emptied only once our exclusive lock says no one else does.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    if (!LockAndEmpty(fd)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = FullPath(path);
    m_output.emplace(m_fd, m_path);
    m_text.emplace(*m_output);
    return true;
}

void ReportFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = std::exchange(m_fd, -1);
    int error = 0;
    try {
        m_output->Flush();
    } catch (const FileError& failed) {
        error = failed.error;
    }
    m_text.reset();
    m_output.reset();
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw FileError{error, m_path};
}
