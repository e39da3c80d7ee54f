#include "report/ExactNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

constexpr unsigned kBase = 10;
constexpr uint64_t kBitsPerByte = 8;
constexpr uint64_t kBitsPerKilobit = 1000;

WideUint PowerOfTen(unsigned exponent)
{
    WideUint result = 1;
    while (exponent-- > 0)
        result *= kBase;
    return result;
}

// Exactly `width` digits, leading zeros kept.
char* AppendPadded(char* out, uint64_t value, unsigned width)
{
    for (unsigned i = width; i-- > 0; value /= kBase)
        out[i] = static_cast<char>('0' + value % kBase);
    return out + width;
}

} // namespace

char* AppendWide(char* out, WideUint value)
{
    // Most values fit 64 bits, where to_chars is quick.
    if (value <= std::numeric_limits<uint64_t>::max())
        return std::to_chars(out, out + kMaxWideDigits, static_cast<uint64_t>(value)).ptr;
    char digits[kMaxWideDigits];
    char* p = digits + kMaxWideDigits;
    for (; value != 0; value /= kBase)
        *--p = static_cast<char>('0' + static_cast<unsigned>(value % kBase));
    return std::copy(p, digits + kMaxWideDigits, out);
}

namespace {

// The digits of num ÷ den rounded to `unit` (a power of ten), for any integer
// type wide enough that den × unit does not overflow.
template <typename Int>
char* AppendRoundedIn(char* out, Int num, Int den, Int unit, unsigned decimals)
{
    Int whole = num / den;
    // The fraction's digits from the remainder, so only den × unit needs to fit.
    const Int scaled = num % den * unit;
    Int part = scaled / den;
    const Int rest = scaled % den;
    if (rest >= den - rest) // rest ≥ den ÷ 2: a half or more rounds up
        ++part;
    if (part == unit) {
        part = 0;
        ++whole;
    }
    out = AppendWide(out, whole);
    if (decimals == 0)
        return out;
    *out++ = '.';
    return AppendPadded(out, static_cast<uint64_t>(part), decimals);
}

} // namespace

char* AppendRounded(char* out, const Fraction& value, unsigned decimals)
{
    decimals = std::min(decimals, kMaxDecimals);
    const WideUint unit = PowerOfTen(decimals);
    constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();
    // Nearly every time and rate fits 64 bits, where division is cheap.
    if (value.num <= kMax64 && value.den <= kMax64 / unit) {
        return AppendRoundedIn<uint64_t>(out, static_cast<uint64_t>(value.num), static_cast<uint64_t>(value.den),
                                         static_cast<uint64_t>(unit), decimals);
    }
    return AppendRoundedIn<WideUint>(out, value.num, value.den, unit, decimals);
}

std::optional<Fraction> SecondsOf(uint64_t ticks, const TimeBase& timeBase)
{
    if (!timeBase.HasRate())
        return std::nullopt;
    return Fraction{WideUint{ticks} * timeBase.scale, timeBase.rate};
}

std::optional<Fraction> KbpsOf(uint64_t bytes, uint64_t ticks, const TimeBase& timeBase)
{
    if (!timeBase.HasRate() || ticks == 0)
        return std::nullopt;
    return Fraction{WideUint{bytes} * kBitsPerByte * timeBase.rate, WideUint{ticks} * timeBase.scale * kBitsPerKilobit};
}

std::optional<Fraction> FrameRateOf(const VideoStreamInfo& info)
{
    const uint64_t duration = info.DurationTicks();
    if (info.nominalRate.Known())
        return Fraction{info.nominalRate.num, info.nominalRate.den};
    const TimeBase& tb = info.timeBase;
    if (!tb.HasRate() || duration == 0)
        return std::nullopt;
    return Fraction{WideUint{info.frameCount} * tb.rate, WideUint{duration} * tb.scale};
}
