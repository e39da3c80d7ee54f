#include "codecs/NalUnits.h"

NalWalker::NalWalker(std::span<const uint8_t> frame, NalFraming framing, unsigned lengthBytes)
    : m_bytes(frame), m_framing(framing), m_lengthBytes(lengthBytes), m_startCodes(frame)
{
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
