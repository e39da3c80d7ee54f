#include "base/FileWindow.h"

#include <algorithm>
#include <cstring>

bool FileWindow::ReadAt(uint64_t offset, std::span<uint8_t> out)
{
    if (out.empty() || out.size() > kWindowBytes)
        return m_file.ReadAt(offset, out);
    const bool inside = offset >= m_begin && offset - m_begin <= m_size && out.size() <= m_size - (offset - m_begin);
    if (!inside && !Refill(offset, out.size()))
        return false;
    std::memcpy(out.data(), m_bytes.get() + (offset - m_begin), out.size());
    return true;
}

bool FileWindow::Refill(uint64_t offset, size_t least)
{
    // A read that starts in the window or just after it says the headers lie
    // close together, and the next ones are worth bringing in with it; so is
    // the first read, which knows nothing yet.
    const uint64_t end = m_begin + m_size;
    const bool near = m_size == 0 || (offset >= m_begin && (offset <= end || offset - end <= kNearBytes));
    size_t length = std::max(near ? kWindowBytes : kSparseBytes, least);
    m_size = 0;
    if (offset > m_file.Size() || least > m_file.Size() - offset)
        return false;
    length = static_cast<size_t>(std::min<uint64_t>(length, m_file.Size() - offset));
    if (!m_bytes)
        m_bytes = std::make_unique_for_overwrite<uint8_t[]>(kWindowBytes);
    if (!m_file.ReadAt(offset, {m_bytes.get(), length}))
        return false;
    m_begin = offset;
    m_size = length;
    return true;
}
