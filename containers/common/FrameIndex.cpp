/*
 * Collects a stream's frames one Append at a time. Each frame's size and key flag are packed into
 * one word, decode times go into a Timeline, and presentation offsets go into a parallel vector of
 * 32-bit values that exists only once some frame's presentation time differs from its decode time.
 * PresentationTicks adds a frame's offset back onto its decode time.
 */
#include "containers/common/FrameIndex.h"

#include <algorithm>
#include <limits>

void FrameIndex::Reserve(size_t frames)
{
    // Capped at kMaxFrames, the most frames Append will accept.
    m_frames.reserve(std::min(frames, kMaxFrames));
}

bool FrameIndex::Append(uint32_t bytes, bool key, int64_t decodeTicks)
{
    if (m_frames.size() >= kMaxFrames || bytes > kMaxFrameBytes)
        return false;
    m_decode.Append(decodeTicks);
    m_frames.push_back(bytes | (key ? kKeyBit : 0));
    // Once offsets exist they stay one per frame; a frame without its own offset keeps 0.
    if (!m_presentationOffsets.empty())
        m_presentationOffsets.push_back(0);
    return true;
}

bool FrameIndex::Append(uint32_t bytes, bool key, int64_t decodeTicks, int64_t presentationTicks)
{
    if (!Append(bytes, key, decodeTicks))
        return false;
    // Against the decode time as stored, which a step back has raised.
    const size_t frame = m_frames.size() - 1;
    // First plus the relative time, added in unsigned arithmetic, gives the absolute decode time
    // as stored. If decodeTicks 90 follows 100, the frame is stored at 100.
    const auto decode = static_cast<int64_t>(static_cast<uint64_t>(m_decode.First()) + m_decode.At(frame));
    int64_t offset = 0;
    // A zero offset, or one outside int32, leaves this frame at 0, or leaves no vector at all.
    if (__builtin_sub_overflow(presentationTicks, decode, &offset) || offset == 0 ||
        offset > std::numeric_limits<int32_t>::max() || offset < std::numeric_limits<int32_t>::min())
        return true;
    // The first offset that differs back-fills zeros for every earlier frame.
    if (m_presentationOffsets.empty())
        m_presentationOffsets.assign(m_frames.size(), 0);
    m_presentationOffsets.back() = static_cast<int32_t>(offset);
    return true;
}

void FrameIndex::Finish()
{
    m_frames.shrink_to_fit();
    m_decode.ShrinkToFit();
    m_presentationOffsets.shrink_to_fit();
}

void FrameIndex::SetKey(size_t frame, bool key)
{
    m_frames[frame] = (m_frames[frame] & kMaxFrameBytes) | (key ? kKeyBit : 0);
}

std::optional<int64_t> FrameIndex::PresentationTicks(size_t frame) const
{
    if (m_presentationOffsets.empty())
        return std::nullopt;
    // A hostile file's times may lie past what a signed tick count holds:
    // such a frame has no presentation time.
    const uint64_t decode = DecodeTicks(frame);
    int64_t ticks = 0;
    if (decode > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
        __builtin_add_overflow(static_cast<int64_t>(decode), m_presentationOffsets[frame], &ticks))
        return std::nullopt;
    return ticks;
}
