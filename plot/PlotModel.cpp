/*
 * Answers the model's questions about the frame axis: underflows in a span by binary search over
 * the sorted underflow list, where a time falls within a frame, and the rate line's name from the
 * window's span.
 */
#include "plot/PlotModel.h"

#include "plot/PlotText.h"

#include <algorithm>
#include <cmath>

uint32_t BufferSeries::UnderflowsIn(uint32_t first, uint32_t end) const
{
    if (first >= end)
        return 0;
    const auto from = std::lower_bound(underflows.begin(), underflows.end(), first);
    // Counting from the first hit to the lower bound of end; underflows {2,5,9} over [3,9) gives
    // 1.
    return static_cast<uint32_t>(std::lower_bound(from, underflows.end(), end) - from);
}

double PlotModel::FramePositionAt(double ticks) const
{
    const uint32_t count = frames.Count();
    if (count == 0 || ticks <= 0)
        return 0;
    // The frame that starts at or before the time; frame 0 starts at 0.
    const auto whole = static_cast<uint64_t>(std::floor(ticks));
    // The first frame starting after the whole tick, less one, is the frame holding the time.
    const uint32_t frame = frames.FrameAtOrAfter(whole + 1) - 1;
    const uint64_t start = frames.Start(frame);
    const uint64_t end = frame + 1 < count ? frames.Start(frame + 1) : std::max(source.endTicks, start);
    if (end <= start)
        return frame;
    // Start 100, end 200, ticks 150 gives frame + 0.5; the cap at 1 keeps later times inside the
    // last frame.
    return frame + std::min(1.0, (ticks - static_cast<double>(start)) / static_cast<double>(end - start));
}

std::string PlotModel::RateName(const PlotPhrase& phrase) const
{
    constexpr int kWindowDecimals = 3;
    return phrase.With(TrimmedDecimal(windowSeconds, kWindowDecimals));
}
