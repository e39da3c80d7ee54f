#include "report/NameValueFormat.h"

#include "report/Utf8Text.h"

#include <charconv>

namespace {

constexpr unsigned kFigureDecimals = 3;
constexpr size_t kFourCcChars = 4;
constexpr unsigned kBitsPerByte = 8;

std::string_view IndexName(FrameIndexKind index)
{
    switch (index) {
    case FrameIndexKind::OpenDml: return "opendml";
    case FrameIndexKind::Idx1: return "idx1";
    case FrameIndexKind::Scan: break;
    }
    return "scan";
}

// Four characters, little-endian; anything unprintable shows as '.'.
std::string FourCcText(uint32_t code)
{
    std::string text(kFourCcChars, '.');
    for (size_t i = 0; i < kFourCcChars; ++i) {
        const auto c = static_cast<char>(code >> (kBitsPerByte * i));
        if (c >= ' ' && c <= '~')
            text[i] = c;
    }
    return text;
}

std::optional<int64_t> Unless(bool absent, int64_t value)
{
    return absent ? std::nullopt : std::optional<int64_t>(value);
}

std::optional<int64_t> FromOptional(const std::optional<uint32_t>& value)
{
    return value ? std::optional<int64_t>(*value) : std::nullopt;
}

} // namespace

void NameValueFormat::Begin()
{
    m_first = true;
    if (m_style == Style::Json)
        m_out.Write("{");
}

void NameValueFormat::End()
{
    if (m_style == Style::Json)
        m_out.Write("}");
}

void NameValueFormat::Name(std::string_view name)
{
    m_buffer.clear();
    if (m_style == Style::Lines) {
        m_buffer.append(name);
        m_buffer += ": ";
        return;
    }
    if (!m_first)
        m_buffer += ", ";
    m_first = false;
    AppendJsonString(m_buffer, name);
    m_buffer += ": ";
}

void NameValueFormat::Value(std::string_view text)
{
    m_buffer.append(text);
    if (m_style == Style::Lines) {
        if (text.empty())
            m_buffer.pop_back(); // "name:" alone, without a trailing blank
        m_buffer += '\n';
    }
    m_out.Write(m_buffer);
}

void NameValueFormat::Integer(std::string_view name, std::optional<int64_t> value)
{
    Name(name);
    char digits[kMaxWideDigits];
    if (value)
        Value({digits, std::to_chars(digits, digits + sizeof digits, *value).ptr});
    else
        Value(m_style == Style::Json ? "null" : "");
}

void NameValueFormat::Decimal(std::string_view name, const std::optional<Fraction>& value, unsigned decimals)
{
    Name(name);
    char digits[kMaxRoundedChars];
    if (value)
        Value({digits, AppendRounded(digits, *value, decimals)});
    else
        Value(m_style == Style::Json ? "null" : "");
}

void NameValueFormat::Text(std::string_view name, std::string_view value)
{
    Name(name);
    std::string text;
    if (m_style == Style::Json) {
        AppendJsonString(text, value);
    } else {
        // One line per name: line breaks and other controls cannot pass.
        AppendValidUtf8(text, value);
        for (char& c : text)
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7F')
                c = '?';
    }
    Value(text);
}

void WriteStatistics(NameValueFormat& format, const StreamStatistics& s)
{
    const bool noFrames = s.frames == 0;
    const bool noGops = s.gopCount == 0;
    format.Integer("frames", s.frames);
    format.Integer("key_frames", s.keyFrames);
    format.Integer("empty_frames", s.emptyFrames);
    format.Decimal("duration_s", SecondsOf(s.durationTicks, s.timeBase), kFigureDecimals);
    format.Integer("total_bytes", static_cast<int64_t>(s.totalBytes));
    format.Decimal("average_kbps", KbpsOf(s.totalBytes, s.durationTicks, s.timeBase), kFigureDecimals);
    format.Decimal("peak_kbps", KbpsOf(s.peakBytes, s.peakFrames, s.timeBase), kFigureDecimals);
    format.Integer("peak_first_frame", s.timeBase.HasRate() ? FromOptional(s.peakFirstFrame) : std::nullopt);
    format.Integer("min_frame_bytes", Unless(noFrames, s.minFrameBytes));
    format.Integer("max_frame_bytes", Unless(noFrames, s.maxFrameBytes));
    format.Integer("max_frame", FromOptional(s.maxFrame));
    format.Integer("gop_count", s.gopCount);
    format.Integer("gop_min", Unless(noGops, s.gopMin));
    format.Integer("gop_max", Unless(noGops, s.gopMax));
    format.Decimal("gop_average", noGops ? std::nullopt : std::optional<Fraction>(Fraction{s.gopFrames, s.gopCount}),
                   kFigureDecimals);
    format.Text("index", IndexName(s.index));
    format.Integer("header_frames", s.headerFrames);
}

void WriteInfo(NameValueFormat& format, const VideoStreamInfo& info)
{
    const TimeBase& tb = info.timeBase;
    format.Integer("width", info.width);
    format.Integer("height", info.height);
    format.Integer("frames", info.frameCount);
    format.Decimal("frame_rate", tb.HasRate() ? std::optional<Fraction>(Fraction{tb.rate, tb.scale}) : std::nullopt,
                   kFigureDecimals);
    format.Text("rate", std::to_string(tb.rate) + "/" + std::to_string(tb.scale));
    format.Decimal("duration_s", SecondsOf(info.frameCount, tb), kFigureDecimals);
    format.Text("handler", FourCcText(info.handler));
    format.Text("compression", FourCcText(info.compression));
    format.Text("index", IndexName(info.index));
    if (info.headerFrames != info.frameCount)
        format.Integer("header_frames", info.headerFrames);
}
