/*
 * Packs each frame's type into one byte: the enumerator value in the low two bits and bit 2 for
 * startsGop, so a P frame that starts a GOP packs as 2 | 4 = 6.
 */
#include "codecs/FrameTypes.h"

namespace {

constexpr uint8_t kTypeMask = 0x03;
constexpr uint8_t kStartsGopBit = 0x04;

} // namespace

void FrameTypes::Append(const FrameTypeInfo& info)
{
    m_anyKnown = m_anyKnown || info.type != FrameType::Unknown;
    m_types.push_back(static_cast<uint8_t>(static_cast<uint8_t>(info.type) | (info.startsGop ? kStartsGopBit : 0)));
}

FrameTypeInfo FrameTypes::At(size_t frame) const
{
    if (frame >= m_types.size())
        return {};
    const uint8_t packed = m_types[frame];
    return {static_cast<FrameType>(packed & kTypeMask), (packed & kStartsGopBit) != 0};
}
