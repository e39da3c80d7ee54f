#pragma once

#include "containers/common/FrameIndex.h"
#include "containers/mp4/Mp4Track.h"

#include <cstdint>
#include <span>

// Where the reading of one track's fragments stands.
struct FragmentState {
    int64_t nextDecode = 0; // where the track's next fragment starts, unless its tfdt says later
    uint64_t promised = 0; // the samples the track runs describe
    bool cut = false; // a sample ends past the end of the file
    bool done = false; // the track's reading has stopped
    // Fragments whose tfdt went back: their frames were carried on from the
    // frames before instead.
    uint32_t discontinuities = 0;
    uint32_t lastDuration = 0; // of the last frame added
};

// One track of the movie, and, where its fragments are read, where its
// frames go. Those of tracks not read still tell where the next run's data
// lies.
struct FragmentTrack {
    uint32_t trackId = 0;
    TrackDefaults defaults;
    bool everyKey = false; // audio: every sample is a key frame, whatever its flags say
    FrameIndex* frames = nullptr; // none for a track not read
    FragmentState state;
};

// The file the fragments are read from, and the frames the tracks' indexes
// may still take, all together.
struct FragmentLimits {
    uint64_t fileSize = 0;
    uint64_t frameBudget = 0;
};

// Appends the samples of the tracks read in one moof (its bytes, which begin
// at file offset `moofBegin`) to their indexes. A track stops (state.done)
// where a sample ends past the file (state.cut is then set) or its index is
// full; all stop when the budget is spent. False when every track read has
// stopped.
bool ReadMovieFragment(std::span<const uint8_t> moof, uint64_t moofBegin, std::span<FragmentTrack> tracks,
                       FragmentLimits& limits);
