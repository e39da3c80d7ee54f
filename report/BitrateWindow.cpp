#include "report/BitrateWindow.h"

#include "base/WideInt.h"

#include <algorithm>
#include <limits>

namespace {

// num ÷ den rounded, halves up; at least 1, at most what 64 bits hold.
uint64_t RoundedAtLeastOne(WideUint num, WideUint den)
{
    const WideUint rounded = (num * 2 + den) / (den * 2);
    return static_cast<uint64_t>(std::clamp<WideUint>(rounded, 1, std::numeric_limits<uint64_t>::max()));
}

} // namespace

uint64_t BitrateWindowTicks(const TimeBase& timeBase, const FrameRate& nominalRate, const WindowSeconds& seconds)
{
    if (!timeBase.HasRate())
        return 1;
    // The seconds' terms stay within 10^18 and 10^9 (the command line's
    // limits), so the products below fit 128 bits.
    if (const auto frameTicks = NominalFrameTicks(timeBase, nominalRate)) {
        // Frames in the window: seconds × num ÷ den.
        const uint64_t frames =
            RoundedAtLeastOne(WideUint{seconds.num} * nominalRate.num, WideUint{seconds.den} * nominalRate.den);
        const WideUint ticks = WideUint{frames} * *frameTicks;
        return static_cast<uint64_t>(std::min<WideUint>(ticks, std::numeric_limits<uint64_t>::max()));
    }
    // seconds × rate ÷ scale ticks.
    return RoundedAtLeastOne(WideUint{seconds.num} * timeBase.rate, WideUint{seconds.den} * timeBase.scale);
}
