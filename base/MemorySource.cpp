/*
 * Serves reads from a span the caller keeps. Testing offset first keeps size minus offset from
 * wrapping.
 */
#include "base/MemorySource.h"

#include <algorithm>

bool MemorySource::ReadAt(uint64_t offset, std::span<uint8_t> out) const
{
    if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset)
        return false;
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}
