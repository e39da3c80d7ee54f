#pragma once

#include "report/ExactNumber.h"
#include "report/ReportRows.h"

#include <string_view>

// The decimal figures of a row that CSV and JSON both give, rounded half away
// from zero from their exact values: start_s and end_s with six decimals,
// kbps and average_bytes with three. A figure that needs a rate is empty
// without one. Rows arrive in order, so one row's start is usually the
// previous row's end, and its text is reused rather than worked out again.
class RowDecimals {
public:
    explicit RowDecimals(const TimeBase& timeBase) : m_timeBase(timeBase) {}

    // Fills the texts below for `row`; they stay valid until the next call.
    void Format(const ReportRow& row);

    std::string_view startSeconds, endSeconds, kbps, averageBytes;

private:
    struct Text {
        char digits[kMaxRoundedChars];
        size_t length = 0;
        std::string_view View() const { return {digits, length}; }
    };
    void Fill(Text& text, const std::optional<Fraction>& value, unsigned decimals);

    TimeBase m_timeBase;
    Text m_start, m_end, m_kbps, m_average;
    bool m_haveEnd = false;
    uint64_t m_endTicks = 0;
};
