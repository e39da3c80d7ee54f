#include "containers/avi/FrameTable.h"

#include <algorithm>

void FrameTable::Reserve(const FrameCounts& counts)
{
    m_sizes.reserve(std::min(counts.frames, kMaxFrames));
    if (m_keepOffsets)
        m_offsets.reserve(std::min(counts.frames, kMaxFrames));
    m_keys.reserve(std::min(counts.keys, kMaxFrames));
}

bool FrameTable::Append(uint32_t size, bool key, uint64_t offset)
{
    if (m_sizes.size() >= kMaxFrames)
        return false;
    if (m_keepOffsets)
        m_offsets.push_back(offset);
    if (m_sizes.empty())
        m_firstOffset = offset;
    if (key)
        m_keys.push_back(static_cast<uint32_t>(m_sizes.size()));
    m_sizes.push_back(size);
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
    m_sizes.shrink_to_fit();
    m_keys.shrink_to_fit();
    m_offsets.shrink_to_fit();
}

void FrameTable::Clear()
{
    m_sizes = {};
    m_keys = {};
    m_offsets = {};
    m_types.Clear();
}

long FrameTable::KeyAtOrBefore(long position, size_t& hint) const
{
    if (position < 0 || m_keys.empty())
        return -1;
    // Positions past the end are answered as the last frame would be.
    const auto limit = static_cast<uint64_t>(position);
    // Key `i` is the answer when it lies at or before the position and the next one after it.
    const auto answers = [&](size_t i) {
        return i < m_keys.size() && m_keys[i] <= limit && (i + 1 == m_keys.size() || limit < m_keys[i + 1]);
    };
    if (answers(hint))
        return static_cast<long>(m_keys[hint]);
    if (answers(hint + 1))
        return static_cast<long>(m_keys[++hint]);
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), limit, [](uint64_t p, uint32_t key) { return p < key; });
    if (it == m_keys.begin())
        return -1;
    hint = static_cast<size_t>(it - m_keys.begin()) - 1;
    return static_cast<long>(m_keys[hint]);
}
