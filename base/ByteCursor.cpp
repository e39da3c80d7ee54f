/*
 * Reads fixed-width integers from the span. Each public reader checks Has before calling Le or Be,
 * which assume the bytes are present and move the position on. The position only grows after such
 * a check, so it never passes the span's size.
 */
#include "base/ByteCursor.h"

// Byte i lands at bits 8i upward, so bytes 01 02 give 0x0201. count must be at most 8 and already
// checked.
uint64_t ByteCursor::Le(size_t count)
{
    uint64_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v |= static_cast<uint64_t>(m_bytes[m_pos + i]) << (8 * i);
    m_pos += count;
    return v;
}

// Each byte shifts the earlier ones up, so bytes 01 02 03 read with count 3 give 0x010203.
uint64_t ByteCursor::Be(size_t count)
{
    uint64_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v = (v << 8) | m_bytes[m_pos + i];
    m_pos += count;
    return v;
}

bool ByteCursor::ReadU8(uint8_t& out)
{
    if (!Has(1))
        return false;
    out = static_cast<uint8_t>(Le(1));
    return true;
}

bool ByteCursor::ReadU16(uint16_t& out)
{
    if (!Has(2))
        return false;
    out = static_cast<uint16_t>(Le(2));
    return true;
}

bool ByteCursor::ReadI16(int16_t& out)
{
    uint16_t v;
    if (!ReadU16(v))
        return false;
    // Takes the unsigned bits as they are, so 0xFFFF gives -1.
    out = static_cast<int16_t>(v);
    return true;
}

bool ByteCursor::ReadU32(uint32_t& out)
{
    if (!Has(4))
        return false;
    out = static_cast<uint32_t>(Le(4));
    return true;
}

bool ByteCursor::ReadI32(int32_t& out)
{
    uint32_t v;
    if (!ReadU32(v))
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ByteCursor::ReadU64(uint64_t& out)
{
    if (!Has(8))
        return false;
    out = Le(8);
    return true;
}

// Skip(0) always succeeds and leaves the position where it was.
bool ByteCursor::Skip(size_t count)
{
    if (!Has(count))
        return false;
    m_pos += count;
    return true;
}

bool ByteCursor::ReadBe16(uint16_t& out)
{
    if (!Has(2))
        return false;
    out = static_cast<uint16_t>(Be(2));
    return true;
}

bool ByteCursor::ReadBe24(uint32_t& out)
{
    if (!Has(3))
        return false;
    out = static_cast<uint32_t>(Be(3));
    return true;
}

bool ByteCursor::ReadBe32(uint32_t& out)
{
    if (!Has(4))
        return false;
    out = static_cast<uint32_t>(Be(4));
    return true;
}

bool ByteCursor::ReadBe64(uint64_t& out)
{
    if (!Has(8))
        return false;
    out = Be(8);
    return true;
}
