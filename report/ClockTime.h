#pragma once

#include "video/VideoStream.h"

#include <cstddef>
#include <cstdint>

// Room for the longest clock time.
constexpr size_t kMaxClockTimeChars = 48;

// hours:minutes:seconds.hundredths of the moment `ticks` into the stream, each
// at least two digits. The hundredths are floor(ticks × scale × 100 ÷ rate),
// computed exactly; hours keep counting past 24. 00:00:00.00 without a rate.
char* AppendClockTime(char* out, uint64_t ticks, const TimeBase& timeBase);
