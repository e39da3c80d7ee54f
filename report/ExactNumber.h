#pragma once

#include "base/WideInt.h"
#include "video/VideoStream.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Exact rationals for times and bitrates, turned into decimals only when
// printed: every format and label rounds the same way.
struct Fraction {
    WideUint num = 0;
    WideUint den = 1;
};

// Room for any WideUint in decimal digits.
constexpr size_t kMaxWideDigits = 39;
// Room for AppendRounded's output with up to kMaxDecimals decimals.
constexpr unsigned kMaxDecimals = 9;
constexpr size_t kMaxRoundedChars = kMaxWideDigits + 1 + kMaxDecimals;

// The decimal digits of `value`.
char* AppendWide(char* out, WideUint value);

// value.num ÷ value.den with `decimals` decimals (at most kMaxDecimals),
// halves rounded away from zero. value.den must not be 0.
char* AppendRounded(char* out, const Fraction& value, unsigned decimals);

// ticks × scale ÷ rate seconds; none without a rate.
std::optional<Fraction> SecondsOf(uint64_t ticks, const TimeBase& timeBase);

// bytes × 8 ÷ (ticks × scale ÷ rate) ÷ 1000 kbit/s; none without a rate or
// without any time.
std::optional<Fraction> KbpsOf(uint64_t bytes, uint64_t ticks, const TimeBase& timeBase);

// Frames per second: the nominal rate where the container names one, else the
// frames over the time they last; none without a time base.
std::optional<Fraction> FrameRateOf(const VideoStreamInfo& info);
