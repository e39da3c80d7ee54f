#pragma once

#include "containers/common/FrameIndex.h"

#include <cstdint>
#include <vector>

// The frames of a track as its blocks give them, with presentation times only;
// held while the clusters are walked, then handed to a FrameIndex.
//
// Matroska stores no decode times. The decode time given to the i-th frame in
// stored order is the i-th smallest presentation time of all the track's
// frames: frames are stored in decode order, and a decoder emits pictures at
// the same pace as it takes them in, so the times are the same set, handed out
// in order. A stream without reordering keeps its own times.
class BlockFrames {
public:
    // False, and nothing added, when the frame cannot be indexed (too large,
    // or the index is full).
    [[nodiscard]] bool Add(uint64_t bytes, bool key, int64_t presentationTicks);
    size_t Count() const { return m_sizes.size(); }
    // Appends every frame to `index` with its decode time, and lets go of the
    // memory held here.
    void MoveTo(FrameIndex& index);

private:
    static constexpr uint32_t kKeyBit = 0x80000000u;

    std::vector<uint32_t> m_sizes; // bytes, with the key flag in the top bit
    std::vector<int64_t> m_presentation;
};
