#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

constexpr size_t kTsPacketBytes = 188;
constexpr uint8_t kTsSyncByte = 0x47;

// One transport packet's header fields that the reader needs, and its payload
// (a view into the packet's bytes).
struct TsPacket {
    uint16_t pid = 0;
    bool unitStart = false; // payload_unit_start_indicator
    bool randomAccess = false; // the adaptation field's random_access_indicator
    bool discontinuity = false; // its discontinuity_indicator: on the PCR PID, the program clock restarts
    std::optional<uint64_t> pcr; // its program_clock_reference_base, in 90 kHz ticks
    std::span<const uint8_t> payload;
};

// Reads a packet of kTsPacketBytes starting with its sync byte. False for a
// packet that cannot be used: no payload flag and no adaptation field, or an
// adaptation field longer than the packet.
[[nodiscard]] bool ParseTsPacket(std::span<const uint8_t> bytes, TsPacket& out);
