/*
 * Buffers text for a file descriptor in a 65536-byte vector and sends it with write(2), turning
 * each refusal into an OutputFailed that carries errno. Write fills the buffer, Flush empties it
 * through WriteOut, and WriteOut loops until every byte is taken. TextModeOutput passes report
 * text through WriteAsReportText into another TextOutput.
 */
#include "cli/OutputStream.h"

#include "platform/file/Cp932.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kBufferSize = 1 << 16;

} // namespace

OutputStream::OutputStream(int fd) : m_fd(fd), m_buffer(kBufferSize)
{
}

void OutputStream::Write(std::string_view text)
{
    // When a piece does not fit in the space left, the buffer is flushed first. A piece at least
    // as large as the whole buffer then goes straight to the descriptor instead of being copied.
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

void OutputStream::Flush()
{
    // m_used is cleared before writing, so after a throw the held bytes are dropped rather than
    // sent again by a later Flush.
    const size_t used = m_used;
    m_used = 0;
    WriteOut({m_buffer.data(), used});
}

void OutputStream::WriteOut(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            continue;
        }
        if (written == 0)
            throw OutputFailed{EIO}; // no progress and no reason: stop rather than spin
        if (errno == EINTR)
            continue;
        // A descriptor left non-blocking by whoever opened it: wait, as a blocking one would.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{m_fd, POLLOUT, 0};
            // poll waits with no timeout until the descriptor can take more. A poll failure other
            // than EINTR falls through and throws with poll's errno.
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        throw OutputFailed{errno};
    }
}

void TextModeOutput::Write(std::string_view text)
{
    WriteAsReportText(text, [this](std::string_view piece) {
        m_out.Write(piece);
        return true;
    });
}
