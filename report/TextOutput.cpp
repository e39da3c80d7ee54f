#include "report/TextOutput.h"

#include "platform/file/StdioFile.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <system_error>

void StdioFileOutput::Write(std::string_view text)
{
    m_file.WriteString(text);
}

namespace {

constexpr size_t kBlockBytes = 1 << 16;

} // namespace

RawFileOutput::RawFileOutput(std::FILE* stream) : m_stream(stream), m_block(new char[kBlockBytes]) {}

RawFileOutput::~RawFileOutput()
{
    if (m_held != 0)
        fwrite_unlocked(m_block.get(), 1, m_held, m_stream);
}

void RawFileOutput::Write(std::string_view text)
{
    if (text.size() > kBlockBytes - m_held)
        Flush();
    if (text.size() >= kBlockBytes) {
        Put(text);
        return;
    }
    std::memcpy(m_block.get() + m_held, text.data(), text.size());
    m_held += text.size();
}

void RawFileOutput::Flush()
{
    const size_t held = std::exchange(m_held, 0);
    Put({m_block.get(), held});
}

void RawFileOutput::Put(std::string_view bytes)
{
    errno = 0;
    if (fwrite_unlocked(bytes.data(), 1, bytes.size(), m_stream) == bytes.size())
        return;
    // A short write without a reason from the system is still a failure.
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
}
