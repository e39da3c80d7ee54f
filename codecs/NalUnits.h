#pragma once

#include "codecs/FrameType.h"
#include "codecs/StartCodes.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The NAL units of an H.264 or HEVC frame, each including its header bytes
// and still escaped. With length prefixes, a unit whose size runs past the
// bytes given is cut there and ends the walk; every step moves forward. A
// frame given as AnnexB that opens with no start code but with a four-byte
// length that fits is walked as length-prefixed.
class NalWalker {
public:
    // lengthBytes is 1, 2 or 4 for LengthPrefixed (anything else finds nothing)
    // and unused for AnnexB.
    NalWalker(std::span<const uint8_t> frame, NalFraming framing, unsigned lengthBytes);
    [[nodiscard]] bool Next(std::span<const uint8_t>& nal);

private:
    std::span<const uint8_t> m_bytes;
    NalFraming m_framing;
    unsigned m_lengthBytes;
    size_t m_pos = 0;
    StartCodeWalker m_startCodes;
};

// The NAL size width of a length-prefixed stream when the record does not say.
constexpr unsigned kDefaultNalLengthBytes = 4;

bool IsValidNalLengthBytes(unsigned lengthBytes);
