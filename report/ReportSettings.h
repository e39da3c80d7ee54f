#pragma once

#include <cstdint>

// Named values of the report's options; the dialog's lists and the command
// line's words map onto them.
enum class SizeUnit { Byte, Kilo, Mega };
enum class SizeMode { Total, Average };

// 1, 1000 or 1000000: KB and MB are decimal units.
uint32_t UnitDivisor(SizeUnit unit);

// Decimal seconds are kept exact as a fraction whose denominator stays a
// power of ten no larger than this (nine decimals).
constexpr uint64_t kMaxSecondsDenominator = 1000000000;
constexpr uint64_t kMaxSecondsNumerator = 1000000000000000000;

// How frames are gathered into report lines: every `frames` frames; by time,
// group g holding the frames that start in [g·T, (g+1)·T) with
// T = secondsNum / secondsDen seconds; or one group per GOP, from each key
// frame to the frame before the next.
struct Grouping {
    enum class Kind { Frames, Seconds, Gop } kind = Kind::Frames;
    uint32_t frames = 1;
    uint64_t secondsNum = 0, secondsDen = 1;
};

// Frames at least 1; seconds positive with both terms within their limits.
bool IsUsable(const Grouping& grouping);

// The options of the window's report, as its controls give them.
struct ReportSettings {
    SizeUnit unit = SizeUnit::Byte;
    Grouping grouping; // frames per line, at least 1, in the window
    SizeMode mode = SizeMode::Total; // average: the group's total ÷ its own frames
};
