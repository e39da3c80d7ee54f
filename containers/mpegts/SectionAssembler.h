#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Gathers the table sections of one PID from its packets' payloads: a section
// may start anywhere after the pointer field and run on over later packets.
class SectionAssembler {
public:
    using SectionHandler = std::function<void(std::span<const uint8_t>)>;

    // Feeds one packet's payload; calls `onSection` with every section it
    // completes (header, body and CRC).
    void Feed(std::span<const uint8_t> payload, bool unitStart, const SectionHandler& onSection);

private:
    // Takes the bytes the open section still needs; returns how many it took.
    size_t Append(std::span<const uint8_t> bytes, const SectionHandler& onSection);

    std::vector<uint8_t> m_section;
    bool m_open = false;
};
