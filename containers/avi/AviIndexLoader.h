#pragma once

#include "containers/avi/AviLayout.h"
#include "base/ByteSource.h"
#include "containers/avi/FrameTable.h"

#include <vector>

struct StreamFrames {
    FrameTable table;
    IndexSource source = IndexSource::None;
};

// The frames of each stream of the layout that is `wanted` (one flag a
// stream), each from the best source that reads without damage. One entry
// per stream; the others stay empty, so memory goes to the frames asked for
// only. A scan types each video frame from its first bytes as it walks, since
// only the frames can tell its key frames. Each frame's offset is kept only
// with `keepOffsets`.
std::vector<StreamFrames> LoadFrameTables(const ByteSource& file, const AviFileLayout& layout,
                                          const std::vector<bool>& wanted, bool keepOffsets);
