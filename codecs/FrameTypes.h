#pragma once

#include "codecs/FrameType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Each frame's type and whether decoding can start there, one byte a frame.
class FrameTypes {
public:
    void Reserve(size_t frames) { m_types.reserve(frames); }
    void Append(const FrameTypeInfo& info);
    size_t Count() const { return m_types.size(); }
    // Unknown past the frames read.
    FrameTypeInfo At(size_t frame) const;
    // Some frame has a type: the codec is one whose frames can be typed.
    bool AnyKnown() const { return m_anyKnown; }
    void ShrinkToFit() { m_types.shrink_to_fit(); }
    void Clear() { *this = {}; }

private:
    std::vector<uint8_t> m_types;
    bool m_anyKnown = false;
};
