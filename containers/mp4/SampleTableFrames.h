#pragma once

#include "containers/common/FrameIndex.h"
#include "base/TimeBase.h"
#include "containers/mp4/Mp4VideoTrack.h"

#include <cstdint>
#include <vector>

// What reading a track's sample tables found beside the frames.
struct SampleTableOutcome {
    uint32_t promised = 0; // the samples stsz (or stz2) describes
    bool cut = false; // a sample ends past the end of the file
    FrameRate nominalRate; // when every sample lasts as long
    int64_t endTicks = 0; // the decode time just after the last frame read
};

// Appends the track's samples from its moov tables to `frames`: only those that
// every required table (sizes, times, chunks) describes, and, where one ends
// past `fileSize`, only those before it. At most `maxFrames` are added.
// `frameOffsets`, when given, receives each added frame's file offset.
SampleTableOutcome ReadSampleTableFrames(const Mp4VideoTrack& track, uint64_t fileSize, uint64_t maxFrames,
                                         FrameIndex& frames, std::vector<uint64_t>* frameOffsets = nullptr);
