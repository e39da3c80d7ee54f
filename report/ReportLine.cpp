/*
 * Builds one tab-separated line for a span of frames into the formatter's fixed buffer and returns
 * a view of it, so each Format call overwrites the text the previous call returned.
 */
#include "report/ReportLine.h"

#include "report/ClockTime.h"
#include "report/ExactNumber.h"

#include <charconv>
#include <cstring>

namespace {

constexpr size_t kBitrateWidth = 14;
constexpr unsigned kBitrateDecimals = 3;

char* AppendUnsigned(char* out, uint64_t value)
{
    // Twenty characters hold any uint64_t in decimal, so the conversion never runs out of room.
    return std::to_chars(out, out + 20, value).ptr;
}

// Right-aligned in the bitrate's width; longer numbers are not cut.
char* AppendRightAligned(char* out, const char* text, size_t length)
{
    // Example: "1234.500" has 8 characters, so 6 spaces lead it; a 16-character figure gets no
    // padding and widens the column.
    const size_t pad = length < kBitrateWidth ? kBitrateWidth - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, length);
    return out + pad + length;
}

} // namespace

ReportLineFormatter::ReportLineFormatter(const TimeBase& timeBase, const ReportSettings& settings)
    : m_timeBase(timeBase), m_unitDivisor(settings.unitDivisor), m_averageMode(settings.averageMode)
{
}

std::string_view ReportLineFormatter::Format(uint32_t first, uint32_t last, uint64_t byteTotal)
{
    // Both ends are inclusive, so first 10 and last 14 make 5 frames.
    const uint32_t frames = last - first + 1;
    // A short last group is averaged over the frames it holds.
    const uint64_t sizeValue = m_averageMode ? byteTotal / frames : byteTotal;

    char* out = m_buffer.data();
    out = AppendUnsigned(out, first);
    *out++ = '\t';
    out = AppendUnsigned(out, last);
    *out++ = '\t';
    out = AppendClockTime(out, first, m_timeBase);
    *out++ = '\t';
    out = AppendClockTime(out, uint64_t{last} + 1, m_timeBase);
    *out++ = '\t';
    char digits[kMaxRoundedChars];
    if (const auto kbps = KbpsOf(byteTotal, frames, m_timeBase)) {
        out = AppendRightAligned(out, digits, static_cast<size_t>(AppendRounded(digits, *kbps, kBitrateDecimals) - digits));
    } else {
        // No rate, no bitrate: a dash where the number would stand.
        out = AppendRightAligned(out, "-", 1);
    }
    *out++ = '\t';
    // Division truncates: 2500 bytes with the kilo divisor 1000 print as 2.
    out = AppendUnsigned(out, sizeValue / m_unitDivisor);
    *out++ = '\n';
    return {m_buffer.data(), static_cast<size_t>(out - m_buffer.data())};
}
