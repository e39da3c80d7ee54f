/*
 * Decodes box headers and walks boxes laid one after another in a buffer. ParseBoxHeader gives the
 * type, header length and size. BoxList::Next builds on it to cut out each body and move past the
 * box, and FindBox scans with Next.
 */
#include "containers/mp4/Box.h"

namespace {

constexpr uint32_t kSizeToEnd = 0;
constexpr uint32_t kSizeIsLarge = 1;

} // namespace

bool ParseBoxHeader(std::span<const uint8_t> bytes, BoxHeader& header)
{
    ByteCursor c(bytes);
    uint32_t size = 0, type = 0;
    // The type is read with ReadU32 rather than big-endian, so it equals the box:: constants as
    // FourCc builds them.
    if (!c.ReadBe32(size) || !c.ReadU32(type))
        return false;
    BoxHeader h;
    h.type = type;
    if (size == kSizeToEnd) {
        h.size.reset();
    } else if (size == kSizeIsLarge) {
        uint64_t large = 0;
        if (!c.ReadBe64(large))
            return false;
        h.headerBytes = kLargeBoxHeaderBytes;
        h.size = large;
    } else {
        h.size = size;
    }
    // For example, a size field of 4 under an 8-byte header is refused, so Next always moves at
    // least one header forward.
    if (h.size && *h.size < h.headerBytes)
        return false;
    header = h;
    return true;
}

bool BoxList::Next(Box& box)
{
    BoxHeader h;
    if (!ParseBoxHeader(m_bytes, h))
        return false;
    const uint64_t size = h.size.value_or(m_bytes.size());
    if (size > m_bytes.size())
        return false;
    box.type = h.type;
    box.body = m_bytes.subspan(h.headerBytes, static_cast<size_t>(size) - h.headerBytes);
    m_bytes = m_bytes.subspan(static_cast<size_t>(size));
    return true;
}

std::optional<Box> FindBox(std::span<const uint8_t> bytes, uint32_t type)
{
    BoxList list(bytes);
    Box box;
    while (list.Next(box))
        if (box.type == type)
            return box;
    return std::nullopt;
}

bool ReadFullBoxHeader(ByteCursor& cursor, uint8_t& version, uint32_t& flags)
{
    uint8_t v = 0;
    uint32_t f = 0;
    if (!cursor.ReadU8(v) || !cursor.ReadBe24(f))
        return false;
    version = v;
    flags = f;
    return true;
}
