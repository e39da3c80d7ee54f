/*
 * Implements the bit reader on one byte loader. LoadByte feeds ReadBit, and every wider read
 * (fixed-width, Exp-Golomb, LEB128, skip) is built from ReadBit, so escape removal and the
 * end-of-span check apply to all of them. A failed read leaves its output untouched but may
 * already have consumed bits.
 */
#include "codecs/BitReader.h"

namespace {

constexpr uint8_t kEscapeByte = 0x03;
constexpr unsigned kEscapeZeros = 2;
constexpr unsigned kMaxBitsPerRead = 32;
constexpr unsigned kMaxUeLeadingZeros = 31;
constexpr unsigned kMaxLeb128Bytes = 8;
constexpr uint8_t kLeb128More = 0x80;
constexpr uint8_t kLeb128Value = 0x7F;
constexpr unsigned kLeb128BitsPerByte = 7;

} // namespace

bool BitReader::LoadByte()
{
    if (m_pos >= m_bytes.size())
        return false;
    // After two zero bytes a 03 is dropped and the zero count resets, so 00 00 03 01 reads as 00
    // 00 01, and in 00 00 03 03 the second 03 is kept.
    if (m_removeEscapes && m_zerosBefore >= kEscapeZeros && m_bytes[m_pos] == kEscapeByte) {
        ++m_pos;
        m_zerosBefore = 0;
        // An escape byte that ends the span leaves nothing to read.
        if (m_pos >= m_bytes.size())
            return false;
    }
    m_byte = m_bytes[m_pos++];
    m_zerosBefore = m_byte == 0 ? m_zerosBefore + 1 : 0;
    m_bitsLeftInByte = 8;
    return true;
}

bool BitReader::ReadBit(uint32_t& bit)
{
    if (m_bitsLeftInByte == 0 && !LoadByte())
        return false;
    --m_bitsLeftInByte;
    bit = (m_byte >> m_bitsLeftInByte) & 1u;
    return true;
}

bool BitReader::ReadBits(unsigned count, uint32_t& out)
{
    if (count > kMaxBitsPerRead)
        return false;
    // The bits gather in a 64-bit value; a count of 0 succeeds with 0.
    uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
        uint32_t bit;
        if (!ReadBit(bit))
            return false;
        value = (value << 1) | bit;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

bool BitReader::ReadFlag(bool& out)
{
    uint32_t bit;
    if (!ReadBit(bit))
        return false;
    out = bit != 0;
    return true;
}

bool BitReader::Skip(uint64_t bits)
{
    // One bit at a time: the escape rule works per byte, and every step
    // consumes input, so the loop ends with the span.
    for (uint64_t i = 0; i < bits; ++i) {
        uint32_t bit;
        if (!ReadBit(bit))
            return false;
    }
    return true;
}

bool BitReader::ReadUe(uint32_t& out)
{
    unsigned leadingZeros = 0;
    for (;;) {
        uint32_t bit;
        if (!ReadBit(bit))
            return false;
        if (bit == 1)
            break;
        // More than 31 zeros would pass 32 bits of value; 31 zeros with a full 31-bit suffix reach
        // at most 2^32 - 2.
        if (++leadingZeros > kMaxUeLeadingZeros)
            return false;
    }
    uint32_t suffix;
    if (!ReadBits(leadingZeros, suffix))
        return false;
    // For example, bits 00101 give two zeros and the suffix 01, so 3 + 1 = 4.
    out = static_cast<uint32_t>(((uint64_t{1} << leadingZeros) - 1) + suffix);
    return true;
}

bool BitReader::ReadSe(int32_t& out)
{
    uint32_t code = 0;
    if (!ReadUe(code))
        return false;
    // Odd codes are positive: code 3 gives (3 + 1) / 2 = 2, code 4 gives -2, and code 0 gives 0.
    const auto magnitude = static_cast<int64_t>((uint64_t{code} + 1) / 2);
    out = static_cast<int32_t>((code & 1) != 0 ? magnitude : -magnitude);
    return true;
}

bool BitReader::ReadLeb128(uint64_t& out)
{
    uint64_t value = 0;
    for (unsigned i = 0; i < kMaxLeb128Bytes; ++i) {
        uint32_t byte;
        if (!ReadBits(8, byte))
            return false;
        // Each byte adds seven value bits, lowest group first: 0x96 0x01 gives 0x16 + (1 << 7) =
        // 150.
        value |= uint64_t{byte & kLeb128Value} << (i * kLeb128BitsPerByte);
        if ((byte & kLeb128More) == 0) {
            out = value;
            return true;
        }
    }
    // Eight bytes that all set the continuation bit fail.
    return false;
}
