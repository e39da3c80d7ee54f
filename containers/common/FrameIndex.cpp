#include "containers/common/FrameIndex.h"

#include <algorithm>
#include <limits>

void FrameIndex::Reserve(size_t frames)
{
    m_frames.reserve(std::min(frames, kMaxFrames));
}

bool FrameIndex::AppendTime(int64_t decodeTicks)
{
    const auto frame = static_cast<uint32_t>(m_frames.size());
    if (m_runs.empty()) {
        m_runs.push_back({frame, 0, decodeTicks});
        m_lastTicks = decodeTicks;
        return true;
    }
    // Decode times never go back.
    const int64_t ticks = std::max(decodeTicks, m_lastTicks);
    const uint64_t step = static_cast<uint64_t>(ticks) - static_cast<uint64_t>(m_lastTicks);
    Run& run = m_runs.back();
    const uint32_t framesInRun = frame - run.firstFrame;
    if (framesInRun == 1 && step <= std::numeric_limits<uint32_t>::max())
        run.step = static_cast<uint32_t>(step); // a run's second frame sets its step
    else if (framesInRun == 0 || step != run.step)
        m_runs.push_back({frame, 0, ticks});
    m_lastTicks = ticks;
    return true;
}

bool FrameIndex::Append(uint32_t bytes, bool key, int64_t decodeTicks)
{
    if (m_frames.size() >= kMaxFrames || bytes > kMaxFrameBytes)
        return false;
    AppendTime(decodeTicks);
    m_frames.push_back(bytes | (key ? kKeyBit : 0));
    if (!m_presentationOffsets.empty())
        m_presentationOffsets.push_back(0);
    return true;
}

bool FrameIndex::Append(uint32_t bytes, bool key, int64_t decodeTicks, int64_t presentationTicks)
{
    const size_t before = m_frames.size();
    const int64_t previous = m_lastTicks;
    if (!Append(bytes, key, decodeTicks))
        return false;
    // The decode time as stored, which a step back has raised.
    const int64_t decode = before == 0 ? decodeTicks : std::max(decodeTicks, previous);
    int64_t offset = 0;
    if (__builtin_sub_overflow(presentationTicks, decode, &offset) || offset == 0 ||
        offset > std::numeric_limits<int32_t>::max() || offset < std::numeric_limits<int32_t>::min())
        return true;
    if (m_presentationOffsets.empty())
        m_presentationOffsets.assign(m_frames.size(), 0);
    m_presentationOffsets.back() = static_cast<int32_t>(offset);
    return true;
}

void FrameIndex::Finish()
{
    m_frames.shrink_to_fit();
    m_runs.shrink_to_fit();
    m_presentationOffsets.shrink_to_fit();
}

void FrameIndex::SetKey(size_t frame, bool key)
{
    m_frames[frame] = (m_frames[frame] & kMaxFrameBytes) | (key ? kKeyBit : 0);
}

uint64_t FrameIndex::DecodeTicks(size_t frame) const
{
    // The last run whose first frame is at or before `frame`.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), frame,
                                        [](size_t f, const Run& run) { return f < run.firstFrame; });
    const Run& run = *(after - 1);
    const uint64_t runStart = static_cast<uint64_t>(run.firstTicks) - static_cast<uint64_t>(m_runs.front().firstTicks);
    return runStart + uint64_t{run.step} * (frame - run.firstFrame);
}

std::optional<int64_t> FrameIndex::PresentationTicks(size_t frame) const
{
    if (m_presentationOffsets.empty())
        return std::nullopt;
    return static_cast<int64_t>(DecodeTicks(frame)) + m_presentationOffsets[frame];
}
