#include "codecs/Vp6FrameType.h"

namespace {

constexpr uint8_t kInterBit = 0x80;

} // namespace

FrameTypeInfo ReadVp6FrameType(std::span<const uint8_t> frame, bool withAlpha)
{
    const size_t offset = withAlpha ? kVp6AlphaFrameOffset : kVp6FrameOffset;
    if (frame.size() <= offset)
        return {};
    if ((frame[offset] & kInterBit) != 0)
        return {FrameType::P, false};
    return {FrameType::I, true};
}
