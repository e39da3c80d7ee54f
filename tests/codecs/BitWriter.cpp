/*
 * Packs bits most significant first into m_bytes, where an m_bitsInLastByte of 8 means the next
 * bit opens a new byte; every other writer goes through Bits, and Take pads the last byte and
 * hands the bytes over.
 */
#include "tests/codecs/BitWriter.h"

// Writes the low count bits of value from the top down; Bits(5, 3) on a fresh writer gives the
// byte 0xA0.
BitWriter& BitWriter::Bits(uint64_t value, unsigned count)
{
    for (unsigned i = count; i-- > 0;) {
        if (m_bitsInLastByte == 8) {
            m_bytes.push_back(0);
            m_bitsInLastByte = 0;
        }
        const uint8_t bit = (value >> i) & 1u;
        m_bytes.back() = static_cast<uint8_t>(m_bytes.back() | bit << (7 - m_bitsInLastByte));
        ++m_bitsInLastByte;
    }
    return *this;
}

// Writes width zeros, then value+1 in width+1 bits: value 3 gives coded 4, width 2, bits 00100;
// the 64-bit sum keeps 0xFFFFFFFF from wrapping.
BitWriter& BitWriter::Ue(uint32_t value)
{
    const uint64_t coded = uint64_t{value} + 1;
    unsigned width = 0;
    while ((coded >> width) > 1)
        ++width;
    Bits(0, width);
    return Bits(coded, width + 1);
}

BitWriter& BitWriter::Se(int32_t value)
{
    // 1, −1, 2, −2 … are the codes 1, 2, 3, 4 ….
    const int64_t v = value;
    return Ue(static_cast<uint32_t>(v > 0 ? 2 * v - 1 : -2 * v));
}

BitWriter& BitWriter::Bytes(std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        Bits(b, 8);
    return *this;
}

BitWriter& BitWriter::StopBit()
{
    Bits(1, 1);
    return Align();
}

BitWriter& BitWriter::Align()
{
    if (m_bitsInLastByte != 8)
        Bits(0, 8 - m_bitsInLastByte);
    return *this;
}

std::vector<uint8_t> BitWriter::Take()
{
    Align();
    std::vector<uint8_t> out;
    out.swap(m_bytes);
    return out;
}

std::vector<uint8_t> Escape(std::span<const uint8_t> payload)
{
    std::vector<uint8_t> out;
    int zeros = 0;
    for (uint8_t b : payload) {
        // A byte of 03 or less after two zeros gets a 03 first and the count restarts, so 00 00 00
        // becomes 00 00 03 00.
        if (zeros >= 2 && b <= 3) {
            out.push_back(3);
            zeros = 0;
        }
        out.push_back(b);
        zeros = b == 0 ? zeros + 1 : 0;
    }
    return out;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}
