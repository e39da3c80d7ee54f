/*
 * Steps through FLV tags one header at a time. Next reads the 11-byte header at the current
 * offset, checks that the data fit in the file, fills the tag and moves past the data and
 * back-pointer. Once the file runs out inside a tag, the cut flag is set and Next keeps returning
 * false.
 */
#include "containers/flv/FlvTagWalker.h"

#include "base/ByteCursor.h"
#include "containers/flv/FlvLayout.h"

#include <array>

namespace {

constexpr unsigned kTimestampUpperShift = 24;

} // namespace

bool FlvTagWalker::Next(FlvTag& tag)
{
    const uint64_t size = m_file.Size();
    // Ending exactly at the file's size is a clean finish, not a cut.
    if (m_cut || m_pos == size)
        return false;
    // The position passes the size when the last tag's back-pointer is missing.
    if (m_pos > size || size - m_pos < flv::kTagHeaderBytes) {
        m_cut = true;
        return false;
    }
    std::array<uint8_t, flv::kTagHeaderBytes> header{};
    if (!m_file.ReadAt(m_pos, header)) {
        m_cut = true;
        return false;
    }
    ByteCursor cursor(header);
    uint8_t type = 0, timestampUpper = 0;
    uint32_t dataSize = 0, timestamp = 0;
    if (!cursor.ReadU8(type) || !cursor.ReadBe24(dataSize) || !cursor.ReadBe24(timestamp) ||
        !cursor.ReadU8(timestampUpper))
        return false;
    const uint64_t data = m_pos + flv::kTagHeaderBytes;
    // size - data cannot underflow: the check above left room for the header.
    if (dataSize > size - data) {
        m_cut = true;
        return false;
    }
    tag.type = type & flv::kTagTypeMask;
    tag.dataSize = dataSize;
    // Example: timestamp 0x123456 with upper byte 0x01 gives 0x01123456.
    tag.timestamp = timestamp | uint32_t{timestampUpper} << kTimestampUpperShift;
    tag.data = data;
    m_pos = data + dataSize + flv::kBackPointerBytes;
    return true;
}
