#include "platform/file/StdioFile.h"

#include "platform/file/Cp932.h"
#include "platform/file/FileException.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

constexpr size_t kStreamBufferSize = 1 << 16;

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

CStdioFile::~CStdioFile()
{
    if (!m_pStream)
        return;
    if (m_bOwnsStream)
        std::fclose(m_pStream);
    else
        std::fflush(m_pStream);
}

bool CStdioFile::Open(const std::string& path)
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
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        return false;
    }
    std::setvbuf(stream, nullptr, _IOFBF, kStreamBufferSize);
    m_pStream = stream;
    m_bOwnsStream = true;
    m_strPath = FullPath(path);
    return true;
}

void CStdioFile::OpenStandardOutput()
{
    m_pStream = stdout;
    m_bOwnsStream = false;
    m_strPath = "/dev/stdout";
}

void CStdioFile::WriteString(std::string_view text)
{
    // Text mode: code page 932, each line feed as CR LF.
    const bool ok = WriteAsReportText(text, [this](std::string_view piece) {
        return fwrite_unlocked(piece.data(), 1, piece.size(), m_pStream) == piece.size();
    });
    if (!ok)
        throw CFileException(CFileException::diskFull, m_strPath);
}

void CStdioFile::Close()
{
    if (!m_pStream)
        return;
    std::FILE* stream = std::exchange(m_pStream, nullptr);
    const bool failed = m_bOwnsStream ? std::fclose(stream) != 0 : std::fflush(stream) != 0 || std::ferror(stream);
    if (failed)
        throw CFileException(CFileException::diskFull, m_strPath);
}
