/*
 * Every read goes through Bit, the only place that fetches bytes, so escape removal and the end of
 * the data apply to all reads alike. Bits, Skip and Flag are built from Bit. Ue and Se decode
 * Exp-Golomb codes from those bits.
 */
#include "containers/mpegts/BitReader.h"

namespace {

constexpr uint8_t kEscapeByte = 0x03;
constexpr unsigned kMaxGolombZeros = 31;

} // namespace

bool BitReader::Bit(uint32_t& out)
{
    if (m_bitsLeft == 0) {
        if (m_pos >= m_bytes.size())
            return false;
        uint8_t byte = m_bytes[m_pos++];
        // Two zero bytes then a 03: the 03 is skipped and the zero count restarts, so in 00 00 03
        // 03 only the first 03 is dropped.
        if (m_escapes == Escapes::Removed && m_zeros >= 2 && byte == kEscapeByte) {
            m_zeros = 0;
            // An escape byte that ends the data ends reading.
            if (m_pos >= m_bytes.size())
                return false;
            byte = m_bytes[m_pos++];
        }
        m_zeros = byte == 0 ? m_zeros + 1 : 0;
        m_current = byte;
        m_bitsLeft = 8;
    }
    --m_bitsLeft;
    out = m_current >> m_bitsLeft & 1u;
    return true;
}

bool BitReader::Bits(unsigned count, uint32_t& out)
{
    uint32_t value = 0, bit = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (!Bit(bit))
            return false;
        value = value << 1 | bit;
    }
    out = value;
    return true;
}

bool BitReader::Skip(unsigned count)
{
    uint32_t bit = 0;
    for (unsigned i = 0; i < count; ++i)
        if (!Bit(bit))
            return false;
    return true;
}

bool BitReader::Flag(bool& out)
{
    uint32_t bit = 0;
    if (!Bit(bit))
        return false;
    out = bit != 0;
    return true;
}

bool BitReader::Ue(uint32_t& out)
{
    unsigned zeros = 0;
    uint32_t bit = 0;
    for (;;) {
        if (!Bit(bit))
            return false;
        if (bit != 0)
            break;
        // With 32 zeros the smallest value would be 2^32 - 1 plus the suffix, which is past
        // uint32_t.
        if (++zeros > kMaxGolombZeros)
            return false;
    }
    uint32_t suffix = 0;
    if (!Bits(zeros, suffix))
        return false;
    // For the bits 00111, zeros is 2 and the suffix is 3, giving 4 - 1 + 3 = 6.
    out = static_cast<uint32_t>((uint64_t{1} << zeros) - 1 + suffix);
    return true;
}

bool BitReader::Se(int32_t& out)
{
    uint32_t code = 0;
    if (!Ue(code))
        return false;
    // Computed in 64 bits so that code + 1 cannot wrap. Codes 1, 2, 3 and 4 give +1, -1, +2 and
    // -2.
    const auto magnitude = static_cast<int64_t>((uint64_t{code} + 1) / 2);
    out = static_cast<int32_t>((code & 1) != 0 ? magnitude : -magnitude);
    return true;
}
