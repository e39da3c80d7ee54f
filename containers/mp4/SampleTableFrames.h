#pragma once

#include "containers/common/FrameIndex.h"
#include "base/TimeBase.h"
#include "containers/mp4/Mp4Track.h"

#include <cstdint>
#include <optional>
#include <vector>

// What reading a track's sample tables found beside the frames.
struct SampleTableOutcome {
    uint32_t promised = 0; // the samples stsz (or stz2) describes, or the packets the chunks hold
    bool cut = false; // a sample ends past the end of the file
    FrameRate nominalRate; // when every sample lasts as long
    int64_t endTicks = 0; // the decode time just after the last frame read
    std::optional<uint64_t> lastTicks; // how long the last frame read lasts, where the table says (not 0)
};

// Appends the track's samples from its moov tables to `frames`: only those that
// every required table (sizes, times, chunks) describes, and, where one ends
// past `fileSize`, only those before it. At most `maxFrames` are added.
// `frameOffsets`, when given, receives each added frame's file offset. Audio
// samples are all key frames; raw audio whose every sample lasts one tick
// comes in packets of its chunks' samples, as ffprobe gives them.
SampleTableOutcome ReadSampleTableFrames(const Mp4Track& track, uint64_t fileSize, uint64_t maxFrames,
                                         FrameIndex& frames, std::vector<uint64_t>* frameOffsets = nullptr);
