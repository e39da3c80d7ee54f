#pragma once

#include "containers/common/ParsedStream.h"
#include "containers/matroska/BlockHeader.h"
#include "containers/matroska/EbmlReader.h"
#include "containers/matroska/TrackBlocks.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Walks a segment's clusters and hands the blocks of the tracks asked for to
// their TrackBlocks, from the block headers alone: the frame data are
// skipped, never read, and so are the other tracks' blocks past their track
// number.
//
// A cluster of unknown size ends where an element of the segment's level
// begins (another cluster, cues, tags, …) or with the segment. Every step moves
// forward by at least an element header, so a walk ends. An element of unknown
// size other than a cluster ends the walk of what holds it, as nothing says
// where it stops; nothing is walked deeper than a block group, so nesting is
// bounded too.
class ClusterScan {
public:
    // `tracks`: the tracks whose frames are gathered; where two share a
    // number, the first takes the blocks. `progress`, when set, is told the
    // bytes walked at each cluster.
    ClusterScan(EbmlReader& reader, std::span<TrackBlocks> tracks, const ReadProgress* progress = nullptr);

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
    void ReadBlock(const EbmlElement& block, std::optional<bool> key, int64_t clusterTicks,
                   const std::optional<EbmlElement>& duration);
    void NotePastEnd(const EbmlElement& element);
    void NoteShort(HeaderStatus status, uint64_t end);

    EbmlReader& m_reader;
    std::span<TrackBlocks> m_tracks;
    std::vector<uint64_t> m_numbers; // the tracks' numbers, lowest first
    std::vector<size_t> m_order; // m_tracks' index of each of m_numbers
    size_t m_full = 0; // tracks that take no more frames
    const ReadProgress* m_progress;
    BlockHeader m_block;
    uint64_t m_end = 0;
    bool m_ranPastEnd = false;
    bool m_stop = false;
    bool m_stopped = false;
};
