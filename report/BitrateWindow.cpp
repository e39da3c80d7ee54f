#include "report/BitrateWindow.h"

#include <algorithm>

uint64_t BitrateWindowTicks(const TimeBase& timeBase, const FrameRate& nominalRate)
{
    if (!timeBase.HasRate())
        return 1;
    if (const auto frameTicks = NominalFrameTicks(timeBase, nominalRate)) {
        // Frames in a second: num ÷ den, rounded, halves up.
        const uint64_t frames = (uint64_t{nominalRate.num} * 2 + nominalRate.den) / (uint64_t{nominalRate.den} * 2);
        return std::max<uint64_t>(frames, 1) * *frameTicks;
    }
    // A second: rate ÷ scale ticks, rounded, halves up.
    const uint64_t ticks = (uint64_t{timeBase.rate} * 2 + timeBase.scale) / (uint64_t{timeBase.scale} * 2);
    return std::max<uint64_t>(ticks, 1);
}
