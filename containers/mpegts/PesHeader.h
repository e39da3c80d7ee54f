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
