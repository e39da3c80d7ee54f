#pragma once

#include "plot/SpanPyramid.h"

#include <cstdint>
#include <vector>

// One bar of the seconds or GOP view: a run of whole frames.
struct GroupBar {
    uint32_t firstFrame = 0;
    uint32_t frames = 0;
    uint64_t bytes = 0;
    uint64_t ticks = 0; // its duration in ticks of the time base
};

// The highest bitrate of a run of bars.
struct GroupPeak {
    double bitsPerSecond = -1.0;
    uint32_t bar = 0; // the earliest bar that reaches it

    bool Empty() const { return bitsPerSecond < 0.0; }
    static GroupPeak Combine(const GroupPeak& a, const GroupPeak& b)
    {
        if (b.bitsPerSecond > a.bitsPerSecond || (b.bitsPerSecond == a.bitsPerSecond && b.bar < a.bar))
            return b;
        return a;
    }
};

// The bars of one grouped view, in frame order, with summaries that find the
// highest bar under each pixel column in O(log bars).
class GroupSeries {
public:
    static constexpr uint32_t kBlock = 32;

    void Add(const GroupBar& bar) { m_bars.push_back(bar); }
    // One tick of the stream's time base lasts scale / rate seconds.
    void Finish(uint32_t rate, uint32_t scale);

    uint32_t Count() const { return static_cast<uint32_t>(m_bars.size()); }
    const GroupBar& Bar(uint32_t index) const { return m_bars[index]; }
    double BitsPerSecond(uint32_t index) const;

    // The bars that share at least one frame with frames [first, end).
    void BarsOver(uint32_t first, uint32_t end, uint32_t& firstBar, uint32_t& endBar) const;
    GroupPeak Peak(uint32_t firstBar, uint32_t endBar) const;
    // The bitrate of bars [firstBar, endBar) taken together: their bytes over
    // their duration, what a column of many bars shows as typical.
    double MeanBitsPerSecond(uint32_t firstBar, uint32_t endBar) const;

private:
    GroupPeak Scan(uint32_t first, uint32_t end) const;

    std::vector<GroupBar> m_bars;
    std::vector<uint64_t> m_bytesBefore, m_ticksBefore; // of the bars [0, index)
    SpanPyramid<GroupPeak> m_peaks;
    uint32_t m_rate = 0, m_scale = 0;
};
