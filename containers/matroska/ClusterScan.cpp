#include "containers/matroska/ClusterScan.h"

#include "containers/matroska/MatroskaIds.h"

#include <limits>

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t AsTicks(uint64_t timestamp)
{
    return timestamp > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                  : static_cast<int64_t>(timestamp);
}

} // namespace

ClusterScan::ClusterScan(EbmlReader& reader, const MatroskaVideoTrack& track, uint64_t timestampScale,
                         BlockFrames& frames, std::vector<uint64_t>* frameOffsets, const ReadProgress* progress)
    : m_reader(reader),
      m_track(track),
      m_timestampScale(timestampScale),
      m_frames(frames),
      m_frameOffsets(frameOffsets),
      m_progress(progress)
{
}

void ClusterScan::NotePastEnd(const EbmlElement& element)
{
    if (!element.unknownSize && !element.EndsBy(m_end))
        m_ranPastEnd = true;
}

void ClusterScan::NoteShort(HeaderStatus status, uint64_t end)
{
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
        if (cluster.unknownSize && mkv::IsTopLevel(e.id))
            return pos;
        if (!e.EndsBy(end)) {
            NotePastEnd(e);
            return end;
        }
        switch (e.id) {
        case mkv::kTimestamp: {
            uint64_t timestamp = 0;
            if (m_reader.ReadUnsigned(e, timestamp))
                clusterTicks = AsTicks(timestamp);
            break;
        }
        case mkv::kSimpleBlock: ReadBlock(e, std::nullopt, clusterTicks); break;
        case mkv::kBlockGroup: ReadGroup(e, clusterTicks); break;
        default: break;
        }
    }
    return end;
}

void ClusterScan::ReadGroup(const EbmlElement& group, int64_t clusterTicks)
{
    std::optional<EbmlElement> block;
    bool referencesOthers = false;
    ForEachChild(m_reader, group, [&](const EbmlElement& e) {
        if (e.id == mkv::kBlock && !block)
            block = e;
        else if (e.id == mkv::kReferenceBlock)
            referencesOthers = true;
    });
    // A block that refers to no other is a key frame.
    if (block)
        ReadBlock(*block, !referencesOthers, clusterTicks);
}

void ClusterScan::ReadBlock(const EbmlElement& block, std::optional<bool> key, int64_t clusterTicks)
{
    if (ReadBlockHeader(m_reader, block.dataBegin, block.DataEnd(), m_track.number, m_block) != BlockRead::Frames)
        return;
    const bool isKey = key.value_or((m_block.flags & BlockHeader::kKeyFlag) != 0);
    const int64_t blockTicks = SaturatingAdd(clusterTicks, m_block.timecode);
    // The laces lie within the block, so their starts stay inside the file.
    uint64_t laceStart = m_block.dataBegin;
    for (size_t lace = 0; lace < m_block.frames.size(); ++lace) {
        const uint64_t bytes = m_block.frames[lace] + m_track.strippedBytes;
        if (!m_frames.Add(bytes, isKey, SaturatingAdd(blockTicks, LaceOffset(lace)))) {
            m_stop = true;
            return;
        }
        if (m_frameOffsets)
            m_frameOffsets->push_back(laceStart);
        laceStart += m_block.frames[lace];
    }
}

int64_t ClusterScan::LaceOffset(size_t lace) const
{
    // Laces after the first carry no time of their own: they follow at the
    // track's default duration, when it has one.
    uint64_t nanoseconds = 0;
    if (lace == 0 || m_track.defaultDuration == 0 ||
        __builtin_mul_overflow(m_track.defaultDuration, uint64_t{lace}, &nanoseconds))
        return 0;
    return AsTicks(nanoseconds / m_timestampScale);
}
