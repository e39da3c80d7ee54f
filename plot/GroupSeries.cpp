/*
 * Holds the bars of one grouped view, added in frame order, and answers per-bar bitrate, mean
 * bitrate and peak bitrate queries over ranges of bars. Finish must run after the last Add: it
 * stores the time base, gives each block of kBlock bars its peak bar for the pyramid, and builds
 * running sums of bytes and ticks. Peak and MeanBitsPerSecond read those summaries, and BarsOver
 * turns a frame range into the range of bars to ask about.
 */
#include "plot/GroupSeries.h"

#include <algorithm>

void GroupSeries::Finish(uint32_t rate, uint32_t scale)
{
    m_rate = rate;
    m_scale = scale;
    // Rounds up so a partly filled last block still gets a summary. For example, 70 bars give (70
    // + 31) / 32 = 3 blocks, and the third covers bars 64 to 69.
    const uint32_t blocks = (Count() + kBlock - 1) / kBlock;
    std::vector<GroupPeak> base(blocks);
    for (uint32_t b = 0; b < blocks; ++b)
        base[b] = Scan(b * kBlock, std::min(Count(), (b + 1) * kBlock));
    m_peaks.Build(std::move(base));
    // Count() + 1 entries, with entry 0 at zero, so any range [a, b) is the difference of entries
    // b and a.
    m_bytesBefore.assign(Count() + 1, 0);
    m_ticksBefore.assign(Count() + 1, 0);
    for (uint32_t b = 0; b < Count(); ++b) {
        m_bytesBefore[b + 1] = m_bytesBefore[b] + m_bars[b].bytes;
        m_ticksBefore[b + 1] = m_ticksBefore[b] + m_bars[b].ticks;
    }
}

double GroupSeries::BitsPerSecond(uint32_t index) const
{
    const GroupBar& bar = m_bars[index];
    if (m_rate == 0 || m_scale == 0 || bar.ticks == 0)
        return 0.0;
    // Bits over seconds, where seconds = ticks × scale / rate. For example, 1000 bytes over 1 tick
    // at rate 25 and scale 1 give 8000 × 25 = 200000 bits per second.
    return static_cast<double>(bar.bytes) * 8.0 * m_rate / (static_cast<double>(bar.ticks) * m_scale);
}

double GroupSeries::MeanBitsPerSecond(uint32_t firstBar, uint32_t endBar) const
{
    // Clamping keeps the index inside the running sums, which end at entry Count().
    endBar = std::min(endBar, Count());
    if (firstBar >= endBar || m_rate == 0 || m_scale == 0)
        return 0.0;
    const uint64_t ticks = m_ticksBefore[endBar] - m_ticksBefore[firstBar];
    if (ticks == 0)
        return 0.0;
    const uint64_t bytes = m_bytesBefore[endBar] - m_bytesBefore[firstBar];
    return static_cast<double>(bytes) * 8.0 * m_rate / (static_cast<double>(ticks) * m_scale);
}

void GroupSeries::BarsOver(uint32_t first, uint32_t end, uint32_t& firstBar, uint32_t& endBar) const
{
    const auto startsAfter = [](uint32_t frame, const GroupBar& bar) { return frame < bar.firstFrame; };
    const auto startsBefore = [](const GroupBar& bar, uint32_t frame) { return bar.firstFrame < frame; };
    // This finds the first bar that starts after first. The bar before it starts at or before
    // first and is taken when it still covers that frame. For example, with bars of 10 frames at 0
    // and 10, first = 15 lands past the end, and bar 1 (frames 10 to 19) is taken.
    auto from = std::upper_bound(m_bars.begin(), m_bars.end(), first, startsAfter);
    if (from != m_bars.begin() && first < std::prev(from)->firstFrame + std::prev(from)->frames)
        --from;
    // The first bar starting at or after end lies outside the range; every bar before it starts
    // before end.
    const auto to = std::lower_bound(from, m_bars.end(), end, startsBefore);
    firstBar = static_cast<uint32_t>(from - m_bars.begin());
    endBar = static_cast<uint32_t>(to - m_bars.begin());
}

GroupPeak GroupSeries::Scan(uint32_t first, uint32_t end) const
{
    GroupPeak peak;
    // Combine keeps the earliest bar on equal rates. An empty range returns the default peak,
    // which Empty() reports.
    for (uint32_t b = first; b < end; ++b)
        peak = GroupPeak::Combine(peak, {BitsPerSecond(b), b});
    return peak;
}

GroupPeak GroupSeries::Peak(uint32_t firstBar, uint32_t endBar) const
{
    // Scan is given to the pyramid so it reads bars with the same per-bar rates that Finish
    // summarised.
    return m_peaks.QueryItems(firstBar, std::min(endBar, Count()), kBlock, [this](size_t a, size_t b) {
        return Scan(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    });
}
