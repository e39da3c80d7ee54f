/*
 * Turns each row's exact figures into rounded decimal text held in fixed buffers that the public
 * views point into.
 */
#include "report/RowDecimals.h"

#include <utility>

namespace {

constexpr unsigned kSecondsDecimals = 6;
constexpr unsigned kKbpsDecimals = 3;
constexpr unsigned kAverageDecimals = 3;

} // namespace

void RowDecimals::Fill(Text& text, const std::optional<Fraction>& value, unsigned decimals)
{
    text.length = value ? static_cast<size_t>(AppendRounded(text.digits, *value, decimals) - text.digits) : 0;
}

void RowDecimals::Format(const ReportRow& row)
{
    // Contiguous rows: the previous end's text becomes this start's, and the old start buffer is
    // then refilled as the new end.
    if (m_haveEnd && m_endTicks == row.startTicks)
        std::swap(m_start, m_end);
    else
        Fill(m_start, SecondsOf(row.startTicks, m_timeBase), kSecondsDecimals);
    Fill(m_end, SecondsOf(row.endTicks, m_timeBase), kSecondsDecimals);
    m_haveEnd = true;
    m_endTicks = row.endTicks;
    Fill(m_kbps, KbpsOf(row.bytes, row.endTicks - row.startTicks, m_timeBase), kKbpsDecimals);
    // Averaged over this row's own frames, so a short last group is not diluted.
    Fill(m_average, Fraction{row.bytes, row.frames}, kAverageDecimals);
    startSeconds = m_start.View();
    endSeconds = m_end.View();
    kbps = m_kbps.View();
    averageBytes = m_average.View();
}
