#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

// Writes the hand-made headers of the frame-type tests, most significant bit
// first, as an encoder would.
class BitWriter {
public:
    BitWriter& Bits(uint64_t value, unsigned count);
    BitWriter& Flag(bool value) { return Bits(value ? 1 : 0, 1); }
    BitWriter& Ue(uint32_t value);
    BitWriter& Se(int32_t value);
    BitWriter& Bytes(std::initializer_list<uint8_t> bytes);
    // A stop bit and zeros to the byte's end (rbsp_trailing_bits).
    BitWriter& StopBit();
    // Zeros to the byte's end.
    BitWriter& Align();

    std::vector<uint8_t> Take();

private:
    std::vector<uint8_t> m_bytes;
    unsigned m_bitsInLastByte = 8;
};

// An H.264/HEVC payload as it is stored: 03 inserted after every 00 00 that
// comes before a byte of 03 or less.
std::vector<uint8_t> Escape(std::span<const uint8_t> payload);

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts);
