#pragma once

#include "report/ReportSettings.h"
#include "video/VideoStream.h"

#include <array>
#include <cstdint>
#include <string_view>

// Formats one data line of the report:
// first, last, start time, end time, bitrate in kbps (three decimals,
// right-aligned in 14), size, "\n", tab-separated. Times and bitrates are
// exact: frame k starts at k × scale ÷ rate seconds.
class ReportLineFormatter {
public:
    ReportLineFormatter(const TimeBase& timeBase, const ReportSettings& settings);

    // The line for frames first..last holding byteTotal bytes; valid until the
    // next call.
    std::string_view Format(uint32_t first, uint32_t last, uint64_t byteTotal);

private:
    TimeBase m_timeBase;
    uint32_t m_unitDivisor;
    bool m_averageMode;
    std::array<char, 512> m_buffer;
};
