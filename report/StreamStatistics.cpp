#include "report/StreamStatistics.h"

#include <algorithm>

namespace {

void AddGop(StreamStatistics& s, uint32_t length)
{
    s.gopMin = s.gopCount == 0 ? length : std::min(s.gopMin, length);
    s.gopMax = std::max(s.gopMax, length);
    s.gopFrames += length;
    ++s.gopCount;
}

void OfferWindow(StreamStatistics& s, uint64_t bytes, uint64_t ticks, uint32_t firstFrame)
{
    // Strictly more: the earliest of equal windows stays.
    if (!s.peakFirstFrame || bytes > s.peakBytes) {
        s.peakBytes = bytes;
        s.peakTicks = ticks;
        s.peakFirstFrame = firstFrame;
    }
}

} // namespace

StatisticsGatherer::StatisticsGatherer(uint64_t windowTicks) : m_windowTicks(std::max<uint64_t>(windowTicks, 1))
{
}

void StatisticsGatherer::OnFrame(uint32_t frame, uint64_t start, const VideoFrame& data)
{
    StreamStatistics& s = m_stats;
    if (s.frames == 0 || data.bytes < s.minFrameBytes)
        s.minFrameBytes = data.bytes;
    if (s.frames == 0 || data.bytes > s.maxFrameBytes) {
        s.maxFrameBytes = data.bytes;
        s.maxFrame = frame;
    }
    ++s.frames;
    s.keyFrames += data.key ? 1 : 0;
    s.emptyFrames += data.bytes == 0 ? 1 : 0;
    s.totalBytes += data.bytes;

    // Each window that this frame starts too late for is complete: it ends
    // where this frame starts.
    while (!m_recent.empty() && WindowPassed(m_recent.front().start, start)) {
        const Recent& first = m_recent.front();
        OfferWindow(s, m_windowBytes, m_windowTicks, first.frame);
        m_windowBytes -= first.bytes;
        m_recent.pop_front();
    }
    m_recent.push_back({frame, start, data.bytes});
    m_windowBytes += data.bytes;

    if (data.type != FrameType::Unknown) {
        const auto type = static_cast<size_t>(data.type) - static_cast<size_t>(FrameType::I);
        ++s.typeFrames[type];
        s.typeBytes[type] += data.bytes;
    }
    m_patternDone = m_patternDone || (data.key && m_gopStart) || s.gopPattern.size() >= s.kGopPatternFrames;
    if (!m_patternDone && (data.key || m_gopStart)) {
        const std::string_view letter = FrameTypeLetter(data.type);
        s.gopPattern += letter.empty() ? '?' : letter.front();
    }

    if (data.key) {
        if (m_gopStart)
            AddGop(m_stats, frame - *m_gopStart);
        m_gopStart = frame;
    }
    m_lastFrame = frame;
}

StreamStatistics StatisticsGatherer::Result(const VideoStreamInfo& info) const
{
    const uint64_t streamEnd = info.endTicks;
    StreamStatistics s = m_stats;
    s.kind = info.kind;
    if (m_gopStart)
        AddGop(s, m_lastFrame - *m_gopStart + 1);
    // The open windows that the stream's end leaves a whole second are
    // complete too; the rest are shorter and count only when no window was
    // complete: the whole stream is then the peak.
    uint64_t bytes = m_windowBytes;
    for (const Recent& first : m_recent) {
        if (!WindowPassed(first.start, streamEnd))
            break;
        OfferWindow(s, bytes, m_windowTicks, first.frame);
        bytes -= first.bytes;
    }
    if (s.frames == 0)
        s.peakTicks = m_windowTicks; // an empty window: no bytes over its span
    else if (!s.peakFirstFrame) {
        s.peakBytes = s.totalBytes;
        s.peakTicks = info.DurationTicks();
        s.peakFirstFrame = info.firstFrame;
    }
    s.timeBase = info.timeBase;
    s.durationTicks = info.DurationTicks();
    s.index = info.index;
    s.headerFrames = info.headerFrames;
    s.cut = info.cut;
    s.discontinuities = info.discontinuities;
    s.typed = info.typed;
    s.keyFramesKnown = info.keyFramesKnown;
    return s;
}
