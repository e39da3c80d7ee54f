#pragma once

#include "report/ExactNumber.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <string>

// Numbers as the graph writes them: digits grouped by commas, fixed decimals,
// clock times.

std::string GroupedDigits(uint64_t value);
// value rounded to the given decimals (half away from zero), integer part grouped.
std::string GroupedDecimal(double value, int decimals);
// As GroupedDecimal, without trailing zeros after the point (nor the point).
std::string TrimmedDecimal(double value, int decimals);
// hh:mm:ss, with the given number of decimals of a second, for axis ticks.
std::string ClockTime(double seconds, int decimals);

// An exact value rounded as every report rounds it, integer part grouped.
std::string GroupedRounded(const Fraction& value, unsigned decimals);
// An exact value near enough for placing it on the screen.
double ValueOf(const Fraction& value);
// The moment `ticks` into the stream as the reports write it.
std::string StreamClock(uint64_t ticks, const TimeBase& timeBase);
