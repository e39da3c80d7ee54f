#pragma once

#include "report/ExactNumber.h"
#include "report/ReportRows.h"

#include <optional>

// The decimal figures of a row that CSV and JSON both give, exact until printed.
constexpr unsigned kSecondsDecimals = 6;
constexpr unsigned kKbpsDecimals = 3;
constexpr unsigned kAverageDecimals = 3;

struct RowNumbers {
    std::optional<Fraction> startSeconds, endSeconds, kbps;
    Fraction averageBytes;
};

inline RowNumbers NumbersOf(const ReportRow& row, const TimeBase& timeBase)
{
    return {SecondsOf(row.startTicks, timeBase), SecondsOf(row.endTicks, timeBase),
            KbpsOf(row.bytes, row.endTicks - row.startTicks, timeBase), Fraction{row.bytes, row.frames}};
}
