#include "codecs/NalUnits.h"

#include <optional>

namespace {

// Zero bytes, at least two, then 01: the frame opens with a start code.
bool OpensWithStartCode(std::span<const uint8_t> frame)
{
    size_t zeros = 0;
    while (zeros < frame.size() && frame[zeros] == 0)
        ++zeros;
    return zeros >= 2 && zeros < frame.size() && frame[zeros] == 1;
}

// The frame's first four bytes, big-endian, as a NAL unit's size.
std::optional<uint64_t> FirstFourByteLength(std::span<const uint8_t> frame)
{
    if (frame.size() < kDefaultNalLengthBytes)
        return std::nullopt;
    uint64_t size = 0;
    for (unsigned i = 0; i < kDefaultNalLengthBytes; ++i)
        size = (size << 8) | frame[i];
    return size;
}

} // namespace

NalWalker::NalWalker(std::span<const uint8_t> frame, NalFraming framing, unsigned lengthBytes)
    : m_bytes(frame), m_framing(framing), m_lengthBytes(lengthBytes), m_startCodes(frame)
{
    // AVI writers do not always label their framing truly: four-byte lengths
    // where start codes are expected (a file remuxed from MP4), or a start
    // code where a length is, which would claim a first unit of one byte.
    const std::optional<uint64_t> length = FirstFourByteLength(frame);
    if (framing == NalFraming::AnnexB && !OpensWithStartCode(frame) && length && *length > 0 &&
        *length <= frame.size() - kDefaultNalLengthBytes) {
        m_framing = NalFraming::LengthPrefixed;
        m_lengthBytes = kDefaultNalLengthBytes;
    } else if (framing == NalFraming::LengthPrefixed && lengthBytes == kDefaultNalLengthBytes && length == 1u) {
        m_framing = NalFraming::AnnexB;
    }
}

bool IsValidNalLengthBytes(unsigned lengthBytes)
{
    return lengthBytes == 1 || lengthBytes == 2 || lengthBytes == 4;
}

bool NalWalker::Next(std::span<const uint8_t>& nal)
{
    if (m_framing == NalFraming::AnnexB) {
        // The start code's byte after 00 00 01 is the NAL header's first byte.
        StartCodeUnit unit;
        if (!m_startCodes.Next(unit))
            return false;
        nal = unit.bytes;
        return true;
    }
    if (!IsValidNalLengthBytes(m_lengthBytes) || m_bytes.size() - m_pos < m_lengthBytes)
        return false;
    uint64_t size = 0;
    for (unsigned i = 0; i < m_lengthBytes; ++i)
        size = (size << 8) | m_bytes[m_pos + i];
    m_pos += m_lengthBytes;
    const size_t left = m_bytes.size() - m_pos;
    if (size > left) {
        nal = m_bytes.subspan(m_pos);
        m_pos = m_bytes.size();
    } else {
        nal = m_bytes.subspan(m_pos, static_cast<size_t>(size));
        m_pos += static_cast<size_t>(size);
    }
    return true;
}
