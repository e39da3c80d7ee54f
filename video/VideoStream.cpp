#include "video/VideoStream.h"

#include "base/WideInt.h"

std::optional<uint64_t> NominalFrameTicks(const TimeBase& timeBase, const FrameRate& rate)
{
    if (!timeBase.HasRate() || !rate.Known())
        return std::nullopt;
    // One frame lasts den / num seconds, a tick scale / rate: den × rate ÷ (num × scale) ticks.
    const WideUint num = WideUint(rate.den) * timeBase.rate;
    const WideUint den = WideUint(rate.num) * timeBase.scale;
    const auto ticks = static_cast<uint64_t>((num * 2 + den) / (den * 2));
    if (ticks == 0)
        return std::nullopt;
    return ticks;
}
