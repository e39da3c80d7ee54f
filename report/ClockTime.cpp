/*
 * Writes a tick count as an hours:minutes:seconds.hundredths clock. It converts the ticks to whole
 * hundredths with the time base, then splits them into fields.
 */
#include "report/ClockTime.h"

#include "report/ExactNumber.h"

#include <limits>

namespace {

constexpr unsigned kHundredthsPerSecond = 100;
constexpr unsigned kSecondsPerMinute = 60;
constexpr unsigned kSecondsPerHour = 3600;
constexpr unsigned kBase = 10;

template <typename Int>
char* AppendTwoDigits(char* out, Int value)
{
    // Only the hours field can reach 100 or more; AppendWide then writes it in full, never cut to
    // two digits.
    if (value >= kBase * kBase)
        return AppendWide(out, value);
    const auto small = static_cast<unsigned>(value);
    out[0] = static_cast<char>('0' + small / kBase);
    out[1] = static_cast<char>('0' + small % kBase);
    return out + 2;
}

template <typename Int>
char* AppendFields(char* out, Int hundredths)
{
    // For example, 366725 hundredths are 3667 seconds, written 01:01:07.25.
    const Int seconds = hundredths / kHundredthsPerSecond;
    out = AppendTwoDigits(out, seconds / kSecondsPerHour);
    *out++ = ':';
    out = AppendTwoDigits(out, seconds / kSecondsPerMinute % kSecondsPerMinute);
    *out++ = ':';
    out = AppendTwoDigits(out, seconds % kSecondsPerMinute);
    *out++ = '.';
    return AppendTwoDigits(out, hundredths % kHundredthsPerSecond);
}

} // namespace

char* AppendClockTime(char* out, uint64_t ticks, const TimeBase& timeBase)
{
    if (!timeBase.HasRate())
        return AppendFields<uint64_t>(out, 0);
    // The multiplication comes before the single division, so the hundredths are floored once and
    // not rounded twice.
    const WideUint product = WideUint{ticks} * timeBase.scale * kHundredthsPerSecond;
    // Division in 64 bits is far cheaper, and the product nearly always fits.
    if (product <= std::numeric_limits<uint64_t>::max())
        return AppendFields(out, static_cast<uint64_t>(product) / timeBase.rate);
    // A product past 64 bits is divided as WideUint, and the fields are split in that type as
    // well.
    return AppendFields(out, product / timeBase.rate);
}
