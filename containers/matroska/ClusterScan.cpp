/*
 * Walks the clusters at the segment's level and, inside each, reads the block headers of the
 * tracks asked for, giving each block the cluster's timestamp plus its own timecode in ticks. Walk
 * drives WalkCluster, which passes SimpleBlocks straight to ReadBlock and BlockGroups through
 * ReadGroup. All of them share m_block, the sorted m_numbers with m_order mapping back to
 * m_tracks, and m_stop. An element that is cut or overruns ends the walk of its level and sets
 * m_ranPastEnd.
 */
#include "containers/matroska/ClusterScan.h"

#include "containers/matroska/MatroskaIds.h"
#include "containers/matroska/MatroskaTicks.h"

#include <algorithm>
#include <numeric>

ClusterScan::ClusterScan(EbmlReader& reader, std::span<TrackBlocks> tracks, const ReadProgress* progress)
    : m_reader(reader), m_tracks(tracks), m_order(tracks.size()), m_progress(progress)
{
    // m_order starts as 0..n-1 and is sorted by track number; the sort is stable, so of two tracks
    // sharing a number the earlier comes first and is the one lower_bound in ReadBlockHeader
    // finds.
    std::iota(m_order.begin(), m_order.end(), size_t{0});
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](size_t a, size_t b) { return m_tracks[a].Number() < m_tracks[b].Number(); });
    for (const size_t t : m_order)
        m_numbers.push_back(m_tracks[t].Number());
}

void ClusterScan::NotePastEnd(const EbmlElement& element)
{
    // An unknown size has no end to check, so it never counts as running past.
    if (!element.unknownSize && !element.EndsBy(m_end))
        m_ranPastEnd = true;
}

void ClusterScan::NoteShort(HeaderStatus status, uint64_t end)
{
    // A Short header counts only when the range being read ends where the walk's end does; an
    // Invalid header never counts.
    if (status == HeaderStatus::Short && end == m_end)
        m_ranPastEnd = true;
}

void ClusterScan::Walk(uint64_t pos, uint64_t end)
{
    m_end = end;
    EbmlElement e;
    while (pos < end && !m_stop) {
        const HeaderStatus status = m_reader.ReadHeader(pos, end, e);
        if (status != HeaderStatus::Ok) {
            NoteShort(status, end);
            return;
        }
        if (e.id == mkv::kCluster) {
            // Progress is asked before each cluster; a false answer stops the whole walk and marks
            // it stopped.
            if (m_progress && *m_progress && !(*m_progress)(pos, m_reader.FileSize())) {
                m_stop = m_stopped = true;
                return;
            }
            pos = WalkCluster(e, end);
            continue;
        }
        if (!e.EndsBy(end)) {
            NotePastEnd(e);
            return;
        }
        pos = e.DataEnd();
    }
}

uint64_t ClusterScan::WalkCluster(const EbmlElement& cluster, uint64_t segmentEnd)
{
    // A cluster that claims more than the segment holds is read up to the
    // segment's end.
    NotePastEnd(cluster);
    const uint64_t end = cluster.EndsBy(segmentEnd) ? cluster.DataEnd() : segmentEnd;
    int64_t clusterTicks = 0;
    EbmlElement e;
    for (uint64_t pos = cluster.dataBegin; pos < end && !m_stop; pos = e.DataEnd()) {
        const HeaderStatus status = m_reader.ReadHeader(pos, end, e);
        if (status != HeaderStatus::Ok) {
            NoteShort(status, end);
            return end;
        }
        // In a cluster of unknown size, a segment-level ID ends the cluster, and the segment's
        // walk resumes at that element's header.
        if (cluster.unknownSize && mkv::IsTopLevel(e.id))
            return pos;
        if (!e.EndsBy(end)) {
            NotePastEnd(e);
            return end;
        }
        switch (e.id) {
        case mkv::kTimestamp: {
            uint64_t timestamp = 0;
            // A Timestamp that cannot be read leaves the ticks as they were, 0 before any.
            if (m_reader.ReadUnsigned(e, timestamp))
                clusterTicks = mkv::AsTicks(timestamp);
            break;
        }
        case mkv::kSimpleBlock: ReadBlock(e, std::nullopt, clusterTicks, std::nullopt); break;
        case mkv::kBlockGroup: ReadGroup(e, clusterTicks); break;
        default: break;
        }
    }
    return end;
}

void ClusterScan::ReadGroup(const EbmlElement& group, int64_t clusterTicks)
{
    std::optional<EbmlElement> block, duration;
    bool referencesOthers = false;
    ForEachChild(m_reader, group, [&](const EbmlElement& e) {
        if (e.id == mkv::kBlock && !block)
            block = e;
        else if (e.id == mkv::kReferenceBlock)
            referencesOthers = true;
        else if (e.id == mkv::kBlockDuration)
            duration = e;
    });
    // A block that refers to no other is a key frame.
    if (block)
        ReadBlock(*block, !referencesOthers, clusterTicks, duration);
}

void ClusterScan::ReadBlock(const EbmlElement& block, std::optional<bool> key, int64_t clusterTicks,
                            const std::optional<EbmlElement>& duration)
{
    if (ReadBlockHeader(m_reader, block.dataBegin, block.DataEnd(), m_numbers, m_block) != BlockRead::Frames)
        return;
    // trackIndex indexes m_numbers, so m_order maps it back to the caller's track.
    TrackBlocks& track = m_tracks[m_order[m_block.trackIndex]];
    if (track.Full())
        return;
    uint64_t blockDuration = 0;
    if (duration && !m_reader.ReadUnsigned(*duration, blockDuration))
        blockDuration = 0;
    // A BlockGroup's key flag comes from its references; a SimpleBlock's comes from its header's
    // flags.
    const bool isKey = key.value_or((m_block.flags & BlockHeader::kKeyFlag) != 0);
    track.Add(m_block, mkv::SaturatingAdd(clusterTicks, m_block.timecode), isKey, blockDuration);
    // The walk goes on while any track takes frames.
    if (track.Full() && ++m_full == m_tracks.size())
        m_stop = true;
}
