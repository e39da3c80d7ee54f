#pragma once

#include <cstdint>
#include <string>

// Numbers as the graph writes them: digits grouped by commas, fixed decimals,
// clock times.

std::string GroupedDigits(uint64_t value);
// value rounded to the given decimals (half away from zero), integer part grouped.
std::string GroupedDecimal(double value, int decimals);
// As GroupedDecimal, without trailing zeros after the point (nor the point).
std::string TrimmedDecimal(double value, int decimals);
// hh:mm:ss, with the given number of decimals of a second.
std::string ClockTime(double seconds, int decimals);
