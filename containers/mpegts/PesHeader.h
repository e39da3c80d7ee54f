#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The longest PES header: the fixed 9 bytes and up to 255 bytes of optional fields.
constexpr size_t kMaxPesHeaderBytes = 9 + 255;

// What a PES packet's header says of it.
struct PesHeader {
    size_t headerBytes = 0; // where the payload starts
    uint64_t declaredBytes = 0; // the whole packet as PES_packet_length gives it; 0 when unbounded
    std::optional<uint64_t> pts; // 33-bit values as written
    std::optional<uint64_t> dts;
};

// Reads the header at the start of a PES packet; none when the bytes do not
// start one or the header is not complete in them.
std::optional<PesHeader> ParsePesHeader(std::span<const uint8_t> bytes);

// Turns 33-bit decode times into times that keep increasing across the wrap
// at 2^33, and places presentation times next to them.
class TimestampUnwrapper {
public:
    int64_t Decode(uint64_t raw);
    // A presentation time read beside the decode time last given to Decode.
    int64_t Presentation(uint64_t raw) const;

private:
    bool m_started = false;
    uint64_t m_lastRaw = 0;
    int64_t m_offset = 0; // 2^33 for each wrap seen
    int64_t m_lastDecode = 0;
};
