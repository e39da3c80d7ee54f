#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Reads bits, most significant first, from a span of untrusted bytes. Every
// read checks that the bits are there and reports success; nothing is read
// past the span. For H.264 and HEVC payloads the reader drops the emulation
// prevention byte of each 00 00 03 as it goes.
class BitReader {
public:
    enum class Escapes { Keep, Remove };

    explicit BitReader(std::span<const uint8_t> bytes, Escapes escapes = Escapes::Keep)
        : m_bytes(bytes), m_removeEscapes(escapes == Escapes::Remove)
    {
    }

    // Up to 32 bits.
    [[nodiscard]] bool ReadBits(unsigned count, uint32_t& out);
    [[nodiscard]] bool ReadFlag(bool& out);
    [[nodiscard]] bool Skip(uint64_t bits);
    // An unsigned Exp-Golomb code of at most 32 bits' value.
    [[nodiscard]] bool ReadUe(uint32_t& out);
    // A signed Exp-Golomb code: 1, −1, 2, −2 … for the codes 1, 2, 3, 4 ….
    [[nodiscard]] bool ReadSe(int32_t& out);
    // AV1's little-endian base-128 size, byte-aligned, at most 8 bytes.
    [[nodiscard]] bool ReadLeb128(uint64_t& out);

    bool ByteAligned() const { return m_bitsLeftInByte == 0; }
    // Bytes of the span consumed so far (a partly read byte counts).
    size_t BytePosition() const { return m_pos; }

private:
    [[nodiscard]] bool ReadBit(uint32_t& bit);
    [[nodiscard]] bool LoadByte();

    std::span<const uint8_t> m_bytes;
    bool m_removeEscapes;
    size_t m_pos = 0;
    uint8_t m_byte = 0;
    unsigned m_bitsLeftInByte = 0;
    unsigned m_zerosBefore = 0; // zero bytes just before m_pos, for the escape rule
};
