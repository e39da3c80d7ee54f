#pragma once

#include "containers/common/ParsedStream.h"
#include "containers/matroska/BlockFrames.h"
#include "containers/matroska/BlockHeader.h"
#include "containers/matroska/MatroskaTrack.h"

#include <cstdint>
#include <optional>
#include <vector>

// The frames of one track, gathered block by block as the clusters are
// walked.
//
// A video track's frames take their decode times by the rule in
// BlockFrames.h; laces after a block's first follow at the default duration.
// Any other track's packets keep the stored order at their blocks' times;
// a block's laces share out what the block lasts (its BlockDuration, else the
// default duration once a lace), each lace starting at that share of the
// whole, rounded down; without either they share the block's time. Audio and
// subtitle packets are key packets; other packets are key as the block says.
class TrackBlocks {
public:
    // `placed`: keep where each frame's data start in the file.
    TrackBlocks(const MatroskaTrack& track, uint64_t timestampScale, bool placed);

    uint64_t Number() const { return m_track.number; }
    // A frame could not be indexed (too large, or the index is full): the
    // frames before it are kept, and no more are taken.
    bool Full() const { return m_full; }
    // Adds the frames of `block`, which starts at `blockTicks`. `key` is what
    // the block says; `blockDuration` its BlockDuration in ticks, 0 where it
    // states none.
    void Add(const BlockHeader& block, int64_t blockTicks, bool key, uint64_t blockDuration);
    // Moves the frames, their places and the last frame's stated duration
    // into `stream`.
    void MoveTo(ParsedStream& stream);

private:
    // What the block lasts in ticks, as it or the track states; 0 when
    // neither does.
    uint64_t BlockTicks(size_t laces, uint64_t blockDuration) const;
    // Ticks from a video block's time to its `lace`-th frame's.
    int64_t VideoLaceOffset(size_t lace) const;
    bool AddFrame(uint64_t bytes, bool key, int64_t ticks);

    const MatroskaTrack& m_track;
    uint64_t m_timestampScale;
    bool m_placed;
    bool m_full = false;
    BlockFrames m_videoFrames; // video
    FrameIndex m_packets; // every other kind
    std::vector<uint64_t> m_offsets;
    std::optional<uint64_t> m_lastTicks;
};
