#include "report/StreamStatistics.h"

#include <algorithm>

namespace {

// The frame rate rounded to the nearest whole number, halves up; at least 1.
uint32_t PeakWindow(const TimeBase& timeBase)
{
    if (!timeBase.HasRate())
        return 1;
    const uint64_t rounded = (uint64_t{timeBase.rate} * 2 + timeBase.scale) / (uint64_t{timeBase.scale} * 2);
    return static_cast<uint32_t>(std::max<uint64_t>(rounded, 1));
}

void AddGop(StreamStatistics& s, uint32_t length)
{
    s.gopMin = s.gopCount == 0 ? length : std::min(s.gopMin, length);
    s.gopMax = std::max(s.gopMax, length);
    s.gopFrames += length;
    ++s.gopCount;
}

} // namespace

StatisticsGatherer::StatisticsGatherer(const TimeBase& timeBase) : m_window(PeakWindow(timeBase)) {}

void StatisticsGatherer::OnFrame(uint32_t frame, const VideoFrame& data)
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

    // The ring grows only as far as the frames seen, so a huge rate on a short
    // stream costs nothing.
    if (m_recent.size() < m_window) {
        m_recent.push_back(data.bytes);
        m_windowBytes += data.bytes;
    } else {
        m_windowBytes = m_windowBytes - m_recent[m_next] + data.bytes;
        m_recent[m_next] = data.bytes;
        m_next = (m_next + 1) % m_window;
    }
    if (m_recent.size() == m_window)
        OfferWindow(frame + 1 - m_window);

    if (data.key) {
        if (m_gopStart)
            AddGop(m_stats, frame - *m_gopStart);
        m_gopStart = frame;
    }
    m_lastFrame = frame;
}

void StatisticsGatherer::OfferWindow(uint32_t firstFrame)
{
    // Strictly more: the earliest of equal windows stays.
    if (!m_stats.peakFirstFrame || m_windowBytes > m_stats.peakBytes) {
        m_stats.peakBytes = m_windowBytes;
        m_stats.peakFirstFrame = firstFrame;
    }
}

StreamStatistics StatisticsGatherer::Result(const VideoStreamInfo& info) const
{
    StreamStatistics s = m_stats;
    if (m_gopStart)
        AddGop(s, m_lastFrame - *m_gopStart + 1);
    s.peakFrames = m_window;
    if (s.frames != 0 && s.frames < m_window) {
        s.peakFrames = s.frames;
        s.peakBytes = s.totalBytes;
        s.peakFirstFrame = 0;
    }
    s.timeBase = info.timeBase;
    s.durationTicks = s.frames;
    s.index = info.index;
    s.headerFrames = info.headerFrames;
    return s;
}
