/*
 * Gathers a track's frame sizes, key flags and presentation times while its blocks are read, then
 * hands them to a FrameIndex with decode times made by sorting the presentation times.
 */
#include "containers/matroska/BlockFrames.h"

#include <algorithm>

bool BlockFrames::Add(uint64_t bytes, bool key, int64_t presentationTicks)
{
    if (bytes > FrameIndex::kMaxFrameBytes || m_sizes.size() >= FrameIndex::kMaxFrames)
        return false;
    m_sizes.push_back(static_cast<uint32_t>(bytes) | (key ? kKeyBit : 0));
    m_presentation.push_back(presentationTicks);
    return true;
}

void BlockFrames::MoveTo(FrameIndex& index)
{
    std::vector<int64_t> decode = m_presentation;
    // Example: stored presentation times 0, 80, 40 give decode times 0, 40, 80 in stored order.
    std::sort(decode.begin(), decode.end());
    index.Reserve(m_sizes.size());
    for (size_t i = 0; i < m_sizes.size(); ++i)
        index.Append(m_sizes[i] & ~kKeyBit, (m_sizes[i] & kKeyBit) != 0, decode[i], m_presentation[i]);
    index.Finish();
    m_sizes = {};
    m_presentation = {};
}
