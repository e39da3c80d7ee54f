#include "platform/file/FileOutput.h"

#include "platform/file/FileError.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kBufferSize = 1 << 16;

} // namespace

FileOutput::FileOutput(int fd, std::string name) : m_fd(fd), m_name(std::move(name)), m_buffer(kBufferSize)
{
}

void FileOutput::Write(std::string_view text)
{
    if (text.size() > m_buffer.size() - m_used) {
        Flush();
        if (text.size() >= m_buffer.size()) {
            WriteOut(text);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
    m_used += text.size();
}

void FileOutput::Flush()
{
    // What failed to go out is dropped: a second attempt would only fail again.
    const size_t used = std::exchange(m_used, 0);
    WriteOut({m_buffer.data(), used});
}

void FileOutput::WriteOut(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        if (written == 0)
            throw FileError{EIO, m_name}; // no progress and no reason: stop rather than spin
        if (errno == EINTR)
            continue;
        // A descriptor left non-blocking by whoever opened it: wait, as a blocking one would.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{m_fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        throw FileError{errno, m_name};
    }
}
