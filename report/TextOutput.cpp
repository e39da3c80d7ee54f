#include "report/TextOutput.h"

#include "platform/file/StdioFile.h"

#include <cerrno>
#include <system_error>

void StdioFileOutput::Write(std::string_view text)
{
    m_file.WriteString(text);
}

void RawFileOutput::Write(std::string_view text)
{
    if (fwrite_unlocked(text.data(), 1, text.size(), m_stream) == text.size())
        return;
    // A short write without a reason from the system is still a failure.
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category());
}
