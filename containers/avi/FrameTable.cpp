/*
 * Gathers one stream's frames into a FrameIndex, numbering each by the count before it so that
 * frame k sits at tick k. When used, it keeps offsets and types in step with the frames.
 */
#include "containers/avi/FrameTable.h"

#include <algorithm>

void FrameTable::Reserve(const FrameCounts& counts)
{
    m_frames.Reserve(counts.frames);
    if (m_keepOffsets)
        m_offsets.reserve(std::min(counts.frames, kMaxFrames));
}

bool FrameTable::Append(uint32_t size, bool key, uint64_t offset)
{
    const size_t frame = m_frames.Count();
    if (!m_frames.Append(size, key, static_cast<int64_t>(frame)))
        return false;
    if (m_keepOffsets)
        m_offsets.push_back(offset);
    // The first frame's offset is kept even when offsets are not, for FirstOffset.
    if (frame == 0)
        m_firstOffset = offset;
    return true;
}

bool FrameTable::AppendTyped(uint32_t size, const FrameTypeInfo& type, uint64_t offset)
{
    if (!Append(size, type.startsGop, offset))
        return false;
    m_types.Append(type);
    return true;
}

void FrameTable::Finish()
{
    m_types.ShrinkToFit();
    m_frames.Finish();
    m_offsets.shrink_to_fit();
}

void FrameTable::Clear()
{
    m_frames = {};
    m_offsets = {};
    m_types.Clear();
}

std::optional<uint64_t> FrameTable::FirstOffset() const
{
    if (m_frames.Count() == 0)
        return std::nullopt;
    return m_firstOffset;
}
