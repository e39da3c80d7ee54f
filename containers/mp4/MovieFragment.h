#pragma once

#include "containers/common/FrameIndex.h"
#include "containers/mp4/Mp4VideoTrack.h"

#include <cstdint>
#include <span>

// What the fragments read so far leave for the next one.
struct FragmentState {
    int64_t nextDecode = 0; // where a fragment without tfdt starts
    uint64_t promised = 0; // the samples the track runs describe
    bool cut = false; // a sample ends past the end of the file
};

// The track whose fragments are read, and the file they are read from.
struct FragmentTrack {
    uint32_t trackId = 0;
    TrackDefaults defaults;
    uint64_t fileSize = 0;
    uint64_t maxFrames = 0; // the frames the index may hold in all
};

// Appends the samples of `track` in one moof (its bytes, which begin at file
// offset `moofBegin`) to `frames`. False when the reading must stop: a sample
// ends past the file (state.cut is then set) or the index is full.
bool ReadMovieFragment(std::span<const uint8_t> moof, uint64_t moofBegin, const FragmentTrack& track,
                       FrameIndex& frames, FragmentState& state);
