#include "report/StreamRange.h"

#include "base/WideInt.h"

#include <algorithm>

namespace {

// The first of the frames [0, count) that starts at or after num / den
// seconds; count when none does. Starts never decrease, so a binary search.
uint32_t FirstFrameFrom(const IVideoStream& stream, const TimeBase& tb, uint32_t count, uint64_t num, uint64_t den)
{
    // start × scale ÷ rate ≥ num ÷ den, multiplied by rate × den.
    const WideUint limit = WideUint{num} * tb.rate;
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (WideUint{stream.FrameStart(middle)} * tb.scale * den >= limit)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

std::optional<RangeView> RangeView::Of(const IVideoStream& stream, const FrameRange& range)
{
    VideoStreamInfo info = stream.Info();
    const uint32_t count = info.frameCount;
    uint32_t first = range.first;
    uint32_t end = range.last < count ? range.last + 1 : count; // one past the last kept
    if (range.kind == FrameRange::Kind::Seconds) {
        if (!info.timeBase.HasRate())
            return std::nullopt;
        first = FirstFrameFrom(stream, info.timeBase, count, range.fromNum, range.fromDen);
        end = FirstFrameFrom(stream, info.timeBase, count, range.toNum, range.toDen);
    }
    if (first >= end)
        return std::nullopt;
    info.firstFrame = first;
    info.frameCount = end - first;
    // What the headers promise is of the whole stream, not of the range.
    info.headerFrames = 0;
    info.startTicks = stream.FrameStart(first);
    info.endTicks = end < count ? stream.FrameStart(end) : std::max(info.endTicks, stream.FrameStart(end - 1));
    return RangeView(stream, info);
}
