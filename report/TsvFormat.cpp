/*
 * Writes the tab-separated report: a fixed header once through WriteTsvHeader, then one line per
 * row as a row sink, each built in a member buffer and handed to the output in a single Write.
 */
#include "report/TsvFormat.h"

#include "report/ClockTime.h"
#include "report/ExactNumber.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view kHeaderLine =
    "開始フレーム\t終了フレーム\t開始時間\t終了時間\t瞬間ビットレート(kbps)\tフレームサイズ\n";
constexpr size_t kBitrateWidth = 14;
constexpr unsigned kBitrateDecimals = 3;
// The decimal form of the largest uint64_t has 20 digits.
constexpr size_t kMaxU64Digits = 20;

char* AppendUnsigned(char* out, uint64_t value)
{
    return std::to_chars(out, out + kMaxU64Digits, value).ptr;
}

// Right-aligned in the bitrate's width; longer numbers are not cut.
char* AppendRightAligned(char* out, const char* text, size_t length)
{
    const size_t pad = length < kBitrateWidth ? kBitrateWidth - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, length);
    return out + pad + length;
}

} // namespace

TsvFormat::TsvFormat(TextOutput& out, const TimeBase& timeBase, SizeUnit unit, SizeMode mode)
    : m_out(out), m_timeBase(timeBase), m_unitDivisor(UnitDivisor(unit)), m_mode(mode)
{
}

void WriteTsvHeader(TextOutput& out)
{
    out.Write(kHeaderLine);
}

void TsvFormat::OnRow(const ReportRow& row)
{
    // Average mode truncates: 1000 bytes over 3 frames gives 333.
    const uint64_t size = m_mode == SizeMode::Average ? row.bytes / row.frames : row.bytes;
    char* out = m_line.data();
    out = AppendUnsigned(out, row.firstFrame);
    *out++ = '\t';
    out = AppendUnsigned(out, row.lastFrame);
    *out++ = '\t';
    out = AppendClockTime(out, row.startTicks, m_timeBase);
    *out++ = '\t';
    out = AppendClockTime(out, row.endTicks, m_timeBase);
    *out++ = '\t';
    char digits[kMaxRoundedChars];
    // The bitrate is over the row's span in ticks, from its start to where the next frame begins;
    // without a rate KbpsOf gives none.
    if (const auto kbps = KbpsOf(row.bytes, row.endTicks - row.startTicks, m_timeBase)) {
        const char* end = AppendRounded(digits, *kbps, kBitrateDecimals);
        out = AppendRightAligned(out, digits, static_cast<size_t>(end - digits));
    } else {
        out = AppendRightAligned(out, "-", 1); // no rate, no bitrate
    }
    *out++ = '\t';
    // The unit divides after averaging: 333 with the kilo divisor prints 0.
    out = AppendUnsigned(out, size / m_unitDivisor);
    *out++ = '\n';
    m_out.Write({m_line.data(), static_cast<size_t>(out - m_line.data())});
}
