#pragma once

#include "containers/common/ParsedStream.h"
#include "containers/matroska/BlockFrames.h"
#include "containers/matroska/BlockHeader.h"
#include "containers/matroska/EbmlReader.h"
#include "containers/matroska/MatroskaVideoTrack.h"

#include <cstdint>
#include <optional>
#include <vector>

// Walks a segment's clusters and collects the frames of one track from the
// block headers alone: the frame data are skipped, never read.
//
// A cluster of unknown size ends where an element of the segment's level
// begins (another cluster, cues, tags, …) or with the segment. Every step moves
// forward by at least an element header, so a walk ends. An element of unknown
// size other than a cluster ends the walk of what holds it, as nothing says
// where it stops; nothing is walked deeper than a block group, so nesting is
// bounded too.
class ClusterScan {
public:
    // `frameOffsets`, when given, receives where each added frame's data
    // start in the file (each lace's own start).
    // `progress`, when set, is told the bytes walked at each cluster.
    ClusterScan(EbmlReader& reader, const MatroskaVideoTrack& track, uint64_t timestampScale, BlockFrames& frames,
                std::vector<uint64_t>* frameOffsets = nullptr, const ReadProgress* progress = nullptr);

    // Walks the segment's level from `pos` to `end` (at most the file's end).
    void Walk(uint64_t pos, uint64_t end);
    // True when an element the walk met runs past `end`, or a header is cut
    // off by it: where `end` is where the file ends, the file is cut. The
    // frames before are complete; the ones that element held are not counted.
    bool RanPastEnd() const { return m_ranPastEnd; }
    // The progress said stop: the frames are unfinished.
    bool Stopped() const { return m_stopped; }

private:
    // Where the walk of the segment's level goes on after this cluster.
    uint64_t WalkCluster(const EbmlElement& cluster, uint64_t segmentEnd);
    void ReadGroup(const EbmlElement& group, int64_t clusterTicks);
    void ReadBlock(const EbmlElement& block, std::optional<bool> key, int64_t clusterTicks);
    // Ticks from the block's time to its `lace`-th frame's.
    int64_t LaceOffset(size_t lace) const;
    void NotePastEnd(const EbmlElement& element);
    void NoteShort(HeaderStatus status, uint64_t end);

    EbmlReader& m_reader;
    const MatroskaVideoTrack& m_track;
    uint64_t m_timestampScale;
    BlockFrames& m_frames;
    std::vector<uint64_t>* m_frameOffsets;
    const ReadProgress* m_progress;
    BlockHeader m_block;
    uint64_t m_end = 0;
    bool m_ranPastEnd = false;
    bool m_stop = false;
    bool m_stopped = false;
};
