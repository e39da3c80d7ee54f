#pragma once

#include "containers/avi/AviLayout.h"
#include "base/ByteSource.h"
#include "containers/avi/FrameTable.h"

#include <vector>

struct StreamFrames {
    FrameTable table;
    IndexSource source = IndexSource::None;
};

// The frames of every video stream of the layout, each from the best source
// that reads without damage. One entry per stream; non-video streams stay
// empty, so memory goes to video frames only. A scan types each frame from
// its first bytes as it walks, since only the frames can tell its key frames.
// Each frame's offset is kept only with `keepOffsets`.
std::vector<StreamFrames> LoadFrameTables(const ByteSource& file, const AviFileLayout& layout, bool keepOffsets);
