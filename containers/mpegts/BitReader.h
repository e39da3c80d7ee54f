#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Reads bits most significant first from untrusted bytes, with the
// Exp-Golomb codes of H.264 and HEVC. Every read reports success; past the
// end nothing more is read.
class BitReader {
public:
    // Emulation prevention: a 03 after two zero bytes is dropped, as H.264
    // and HEVC units carry it; MPEG-4 headers have none.
    enum class Escapes { Kept, Removed };

    BitReader(std::span<const uint8_t> bytes, Escapes escapes) : m_bytes(bytes), m_escapes(escapes) {}

    [[nodiscard]] bool Bits(unsigned count, uint32_t& out); // count <= 32
    [[nodiscard]] bool Skip(unsigned count);
    [[nodiscard]] bool Flag(bool& out);
    [[nodiscard]] bool Ue(uint32_t& out);
    [[nodiscard]] bool Se(int32_t& out);

private:
    [[nodiscard]] bool Bit(uint32_t& out);

    std::span<const uint8_t> m_bytes;
    Escapes m_escapes;
    size_t m_pos = 0;
    unsigned m_zeros = 0;    // zero bytes just read, for the escapes
    uint8_t m_current = 0;
    unsigned m_bitsLeft = 0; // of m_current
};
