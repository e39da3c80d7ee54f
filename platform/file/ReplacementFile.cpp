#include "platform/file/ReplacementFile.h"

#include "platform/file/Temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;

// Names of descriptors this process already holds: writing to them means
// writing to that descriptor (opening the name anew would lose its offset and
// its append mode, and replacing it would replace the shell's redirection).
int NamedDescriptor(std::string_view path)
{
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!path.starts_with(prefix))
            continue;
        const std::string_view digits = path.substr(prefix.size());
        int fd = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        if (error == std::errc() && end == digits.data() + digits.size() && fd >= 0)
            return fd;
    }
    return -1;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kNewFileMode & ~mask;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

ReplacementFile::~ReplacementFile()
{
    Discard();
}

void ReplacementFile::Discard()
{
    if (m_ownsFd && m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    // Forgotten only once gone: a signal in between finds nothing to unlink.
    ForgetTemporary(std::exchange(m_tempSlot, -1));
    m_tempPath.clear();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

int ReplacementFile::Open(const std::string& path)
{
    Discard();
    if (const int named = NamedDescriptor(path); named >= 0) {
        if (::fcntl(named, F_GETFD) < 0)
            return errno;
        m_fd = named;
        m_ownsFd = false;
        return 0;
    }

    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && !S_ISREG(old.st_mode)) {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            return errno;
        m_ownsFd = true;
        return 0;
    }

    std::string target = path;
    mode_t mode = NewFileMode();
    if (exists) {
        // Through a link, the file it names is replaced and the link kept.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return errno;
        target = real;
        std::free(real);
        // A file the user may not write stays as it is, as an open for writing would leave it.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return errno;
        m_lockFd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_lockFd < 0)
            m_lockFd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            Discard();
            return error;
        }
        mode = old.st_mode & kPermissionBits;
    }

    std::string temp = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        Discard();
        return error;
    }
    m_fd = fd;
    m_ownsFd = true;
    m_tempPath = std::move(temp);
    m_tempSlot = RememberTemporary(m_tempPath);
    m_target = std::move(target);
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)::fchown(fd, old.st_uid, old.st_gid); // kept where allowed, as an in-place write keeps it
    if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        Discard();
        return error;
    }
    return 0;
}

int ReplacementFile::Commit()
{
    int error = 0;
    if (m_ownsFd && m_fd >= 0 && ::close(std::exchange(m_fd, -1)) != 0)
        error = errno;
    if (error == 0 && !m_tempPath.empty()) {
        if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
            error = errno;
        else
            m_tempPath.clear();
    }
    Discard();
    return error;
}
