#include "report/ClockTime.h"

#include "report/ExactNumber.h"

namespace {

constexpr unsigned kHundredthsPerSecond = 100;
constexpr unsigned kSecondsPerMinute = 60;
constexpr unsigned kSecondsPerHour = 3600;
constexpr unsigned kBase = 10;

char* AppendTwoDigits(char* out, WideUint value)
{
    if (value >= kBase * kBase)
        return AppendWide(out, value);
    const auto small = static_cast<unsigned>(value);
    out[0] = static_cast<char>('0' + small / kBase);
    out[1] = static_cast<char>('0' + small % kBase);
    return out + 2;
}

} // namespace

char* AppendClockTime(char* out, uint64_t ticks, const TimeBase& timeBase)
{
    WideUint hundredths = 0;
    if (timeBase.HasRate())
        hundredths = WideUint{ticks} * timeBase.scale * kHundredthsPerSecond / timeBase.rate;
    const WideUint seconds = hundredths / kHundredthsPerSecond;
    out = AppendTwoDigits(out, seconds / kSecondsPerHour);
    *out++ = ':';
    out = AppendTwoDigits(out, seconds / kSecondsPerMinute % kSecondsPerMinute);
    *out++ = ':';
    out = AppendTwoDigits(out, seconds % kSecondsPerMinute);
    *out++ = '.';
    return AppendTwoDigits(out, hundredths % kHundredthsPerSecond);
}
