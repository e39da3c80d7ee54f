#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// A unit that begins with the start code 00 00 01: its code byte (the one
// after the prefix) and its payload, up to the next start code or the end of
// the bytes given. `bytes` is never empty.
struct StartCodeUnit {
    std::span<const uint8_t> bytes; // the code byte, then the payload

    uint8_t Code() const { return bytes[0]; }
    std::span<const uint8_t> Payload() const { return bytes.subspan(1); }
};

// Walks the start-code units of MPEG-1/2, MPEG-4 visual and Annex B streams in
// order. Bytes before the first start code are skipped. Each step moves past
// at least one start code, so a walk ends.
class StartCodeWalker {
public:
    explicit StartCodeWalker(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    [[nodiscard]] bool Next(StartCodeUnit& unit);

private:
    // The offset of the next 00 00 01 at or after `from`, if any.
    std::optional<size_t> FindPrefix(size_t from) const;

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};
