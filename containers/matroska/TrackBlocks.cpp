/*
 * Gathers one track's frames block by block. Add splits each block into its laces, times each
 * lace, and appends it to the video BlockFrames or to the packet FrameIndex; MoveTo hands all of
 * it to a ParsedStream at the end. The object holds a reference to its MatroskaTrack, which must
 * outlive it. Once a frame is refused, m_full makes every later Add return at once.
 */
#include "containers/matroska/TrackBlocks.h"

#include "base/WideInt.h"
#include "containers/matroska/MatroskaTicks.h"

#include <algorithm>

namespace {

// Where the `lace`-th of `laces` laces starts in a block lasting `total` ticks.
uint64_t ShareBefore(uint64_t total, size_t lace, size_t laces)
{
    // The multiplication is done in a wide integer so total × lace cannot overflow before the
    // division; a 10-tick block of 3 laces gives starts of 0, 3 and 6.
    return static_cast<uint64_t>(WideUint{total} * lace / laces);
}

} // namespace

TrackBlocks::TrackBlocks(const MatroskaTrack& track, uint64_t timestampScale, bool placed)
    : m_track(track), m_timestampScale(timestampScale), m_placed(placed)
{
}

uint64_t TrackBlocks::BlockTicks(size_t laces, uint64_t blockDuration) const
{
    if (blockDuration != 0)
        return std::min(blockDuration, mkv::kMaxTicks);
    // A default duration of 20,000,000 ns with 2 laces at a scale of 1,000,000 gives 40 ticks; no
    // default duration gives 0.
    const WideUint total = WideUint{m_track.defaultDuration} * laces / m_timestampScale;
    return total > mkv::kMaxTicks ? mkv::kMaxTicks : static_cast<uint64_t>(total);
}

int64_t TrackBlocks::VideoLaceOffset(size_t lace) const
{
    // Laces after the first carry no time of their own: they follow at the
    // track's default duration, when it has one.
    uint64_t nanoseconds = 0;
    // An overflowing product gives 0, which places the lace at the block's own time.
    if (lace == 0 || m_track.defaultDuration == 0 ||
        __builtin_mul_overflow(m_track.defaultDuration, uint64_t{lace}, &nanoseconds))
        return 0;
    return mkv::AsTicks(nanoseconds / m_timestampScale);
}

bool TrackBlocks::AddFrame(uint64_t bytes, bool key, int64_t ticks)
{
    if (m_track.kind == StreamKind::Video)
        return m_videoFrames.Add(bytes, key, ticks);
    // Packets past kMaxFrameBytes are refused before the narrowing cast, and Add then marks the
    // track full.
    return bytes <= FrameIndex::kMaxFrameBytes && m_packets.Append(static_cast<uint32_t>(bytes), key, ticks);
}

void TrackBlocks::Add(const BlockHeader& block, int64_t blockTicks, bool key, uint64_t blockDuration)
{
    if (m_full || block.frames.empty())
        return;
    const bool video = m_track.kind == StreamKind::Video;
    const size_t laces = block.frames.size();
    const uint64_t total = BlockTicks(laces, blockDuration);
    if (m_track.kind == StreamKind::Audio || m_track.kind == StreamKind::Subtitle)
        key = true;
    // The laces lie within the block, so their starts stay inside the file.
    uint64_t laceStart = block.dataBegin;
    for (size_t lace = 0; lace < laces; ++lace) {
        const int64_t offset = video ? VideoLaceOffset(lace) : mkv::AsTicks(ShareBefore(total, lace, laces));
        if (!AddFrame(block.frames[lace] + m_track.strippedBytes, key, mkv::SaturatingAdd(blockTicks, offset))) {
            m_full = true;
            return;
        }
        if (m_placed)
            m_offsets.push_back(laceStart);
        laceStart += block.frames[lace];
    }
    // The last lace's share: 10 ticks over 3 laces gives 10 − 6 = 4. Each block overwrites it, so
    // only the last block's value stays.
    const uint64_t last = total - ShareBefore(total, laces - 1, laces);
    m_lastTicks = last != 0 ? std::optional(last) : std::nullopt;
}

void TrackBlocks::MoveTo(ParsedStream& stream)
{
    if (m_track.kind == StreamKind::Video) {
        m_videoFrames.MoveTo(stream.frames);
    } else {
        m_packets.Finish();
        stream.frames = std::move(m_packets);
    }
    stream.frameOffsets = std::move(m_offsets);
    stream.lastFrameTicks = m_lastTicks;
}
