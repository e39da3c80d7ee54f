#include "containers/mp4/BeEntries.h"

#include <algorithm>

BeEntries::BeEntries(std::span<const uint8_t> bytes, uint32_t count, size_t entryBytes)
    : m_bytes(bytes), m_entryBytes(entryBytes)
{
    // A count larger than the bytes hold is a lie: the entries present are read.
    m_count = entryBytes == 0 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(count, bytes.size() / entryBytes));
}
