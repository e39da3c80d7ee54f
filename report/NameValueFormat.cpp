/*
 * Writes named values either as "name: value" lines or as JSON members, and uses that writer to
 * lay out a stream's info, statistics, buffer figures and stream list. Name starts each entry in
 * m_buffer with its prefix or quoted key, and every typed writer then finishes the entry through
 * Value, which writes it in one piece. In JSON, m_first places the commas between members, and
 * Begin/End, BeginList/EndList and BeginItem/EndItem must nest to bracket objects and arrays. In
 * line style, list items become prefixed names such as streams.0.codec.
 */
#include "report/NameValueFormat.h"

#include "report/Utf8Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

// Decimals of every averaged or timed figure below.
constexpr unsigned kFigureDecimals = 3;

// Scan and any value outside the named ones fall through to "scan".
std::string_view IndexName(FrameIndexKind index)
{
    switch (index) {
    case FrameIndexKind::OpenDml: return "opendml";
    case FrameIndexKind::Idx1: return "idx1";
    case FrameIndexKind::Table: return "table";
    case FrameIndexKind::Fragments: return "fragments";
    case FrameIndexKind::Scan: break;
    }
    return "scan";
}

// A value that is absent becomes none, which prints as null in JSON and as an empty value in
// lines.
std::optional<int64_t> Unless(bool absent, int64_t value)
{
    return absent ? std::nullopt : std::optional<int64_t>(value);
}

std::optional<int64_t> FromOptional(const std::optional<uint32_t>& value)
{
    return value ? std::optional<int64_t>(*value) : std::nullopt;
}

// The frames of each type, their average size (none without such frames)
// and the first GOP's types.
void WriteTypeStatistics(NameValueFormat& format, const StreamStatistics& s)
{
    static constexpr std::array<std::string_view, 3> kCounts = {"i_frames", "p_frames", "b_frames"};
    static constexpr std::array<std::string_view, 3> kAverages = {"i_average_bytes", "p_average_bytes",
                                                                  "b_average_bytes"};
    // Entries 0, 1 and 2 of typeFrames and typeBytes are taken as I, P and B frames, the order of
    // both name tables.
    for (size_t type = 0; type < kCounts.size(); ++type)
        format.Integer(kCounts[type], s.typeFrames[type]);
    for (size_t type = 0; type < kAverages.size(); ++type) {
        const uint32_t frames = s.typeFrames[type];
        // The average is typeBytes over typeFrames as an exact fraction; a type with no frames has
        // no figure, so nothing divides by zero.
        format.Decimal(kAverages[type],
                       frames == 0 ? std::nullopt : std::optional<Fraction>(Fraction{s.typeBytes[type], frames}),
                       kFigureDecimals);
    }
    format.Text("gop_pattern", s.gopPattern);
}

constexpr uint64_t kPerKilo = 1000;
constexpr unsigned kKiloDecimals = 3;

// Bits or bits per second in thousands, with as many decimals as make the
// figure exact (2500000 → 2500, 1234567 → 1234.567); left out where the
// stream declares none.
void WriteThousandths(NameValueFormat& format, std::string_view name, const std::optional<uint64_t>& value)
{
    if (!value)
        return;
    unsigned decimals = kKiloDecimals;
    // Each trailing zero among the last three digits drops a decimal: 1234500 leaves rest 500, two
    // zeros go, so one decimal gives 1234.5; 2500000 loses all three and prints 2500.
    for (uint64_t rest = *value % kPerKilo; decimals > 0 && rest % 10 == 0; rest /= 10)
        --decimals;
    format.Decimal(name, Fraction{*value, kPerKilo}, decimals);
}

} // namespace

void NameValueFormat::Begin()
{
    // The object's first member must not be preceded by a comma.
    m_first = true;
    if (m_style == Style::Json)
        m_out.Write("{");
}

void NameValueFormat::End()
{
    if (m_style == Style::Json)
        m_out.Write("}");
}

void NameValueFormat::BeginList(std::string_view name)
{
    // Both styles keep the list name and item count, since line style builds each item's prefix
    // from them.
    m_list = name;
    m_items = 0;
    if (m_style == Style::Lines)
        return;
    // In JSON the list is a member whose value is an array: Name writes the comma and key, then
    // "[" follows.
    Name(name);
    m_buffer += '[';
    m_out.Write(m_buffer);
}

void NameValueFormat::BeginItem()
{
    if (m_style == Style::Lines) {
        // The prefix holds until EndItem, so the second item of "streams" names its entries
        // "streams.1.codec" and so on.
        m_prefix = m_list + "." + std::to_string(m_items++) + ".";
        return;
    }
    // Items after the first are comma-separated, and m_first is reset so each item's first member
    // has no comma.
    m_out.Write(m_items++ == 0 ? "{" : ", {");
    m_first = true;
}

void NameValueFormat::EndItem()
{
    m_prefix.clear();
    if (m_style == Style::Json)
        m_out.Write("}");
}

void NameValueFormat::EndList()
{
    m_list.clear();
    if (m_style == Style::Lines)
        return;
    m_out.Write("]");
    // m_first is shared by the enclosing object and the items, which reset it; setting it false
    // again makes the next member after the list get its comma.
    m_first = false;
}

void NameValueFormat::Name(std::string_view name)
{
    // m_buffer holds one entry at a time: started here and written out by Value.
    m_buffer.clear();
    if (m_style == Style::Lines) {
        m_buffer.append(m_prefix);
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
        // Name always ends the line-style buffer with ": ", so pop_back removes just the blank.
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
        // After AppendValidUtf8, bytes below a blank and DEL become '?', while bytes of multi-byte
        // characters, all 0x80 or above, pass unchanged.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7F')
                c = '?';
    }
    Value(text);
}

void NameValueFormat::Flag(std::string_view name, bool value)
{
    Name(name);
    Value(value ? "true" : "false");
}

void WriteStatistics(NameValueFormat& format, const StreamStatistics& s)
{
    const bool noFrames = s.frames == 0;
    // GOP figures need video with known key frames and at least one GOP; this also keeps
    // gop_average from dividing by a zero count.
    const bool noGops = s.gopCount == 0 || !s.keyFramesKnown || s.kind != StreamKind::Video;
    format.Integer("frames", s.frames);
    format.Integer("key_frames", Unless(!s.keyFramesKnown, s.keyFrames));
    format.Integer("empty_frames", s.emptyFrames);
    format.Decimal("duration_s", SecondsOf(s.durationTicks, s.timeBase), kFigureDecimals);
    format.Integer("total_bytes", static_cast<int64_t>(s.totalBytes));
    format.Decimal("average_kbps", KbpsOf(s.totalBytes, s.durationTicks, s.timeBase), kFigureDecimals);
    format.Decimal("peak_kbps", KbpsOf(s.peakBytes, s.peakTicks, s.timeBase), kFigureDecimals);
    // The peak's first frame is shown only with a rate, as peak_kbps needs one too.
    format.Integer("peak_first_frame", s.timeBase.HasRate() ? FromOptional(s.peakFirstFrame) : std::nullopt);
    format.Integer("min_frame_bytes", Unless(noFrames, s.minFrameBytes));
    format.Integer("max_frame_bytes", Unless(noFrames, s.maxFrameBytes));
    format.Integer("max_frame", FromOptional(s.maxFrame));
    // Unlike its min, max and average, the GOP count is printed even when zero.
    format.Integer("gop_count", Unless(!s.keyFramesKnown || s.kind != StreamKind::Video, s.gopCount));
    format.Integer("gop_min", Unless(noGops, s.gopMin));
    format.Integer("gop_max", Unless(noGops, s.gopMax));
    format.Decimal("gop_average", noGops ? std::nullopt : std::optional<Fraction>(Fraction{s.gopFrames, s.gopCount}),
                   kFigureDecimals);
    format.Text("index", IndexName(s.index));
    format.Integer("header_frames", s.headerFrames);
    // Cut, discontinuities and type statistics appear only when present, so most streams carry no
    // such entries.
    if (s.cut)
        format.Flag("cut", true);
    if (s.discontinuities != 0)
        format.Integer("discontinuities", s.discontinuities);
    if (s.typed)
        WriteTypeStatistics(format, s);
}

void WriteFileStatistics(NameValueFormat& format, const StreamStatistics& whole, uint64_t fileBytes,
                         uint64_t payloadBytes)
{
    format.Integer("file_bytes", static_cast<int64_t>(fileBytes));
    format.Integer("payload_bytes", static_cast<int64_t>(payloadBytes));
    // A file cut short may promise more than it holds; its payload never
    // passes its size.
    format.Integer("container_bytes", static_cast<int64_t>(fileBytes - std::min(fileBytes, payloadBytes)));
    format.Decimal("duration_s", SecondsOf(whole.durationTicks, whole.timeBase), kFigureDecimals);
    // The file's average counts every byte of the file, container included, over the whole
    // duration.
    format.Decimal("average_kbps", KbpsOf(fileBytes, whole.durationTicks, whole.timeBase), kFigureDecimals);
    format.Decimal("peak_kbps", KbpsOf(whole.peakBytes, whole.peakTicks, whole.timeBase), kFigureDecimals);
}

void WriteBufferFigures(NameValueFormat& format, const BufferLimits& limits,
                        const std::optional<BufferFigures>& figures)
{
    format.Integer("vbv_rate_kbps", limits.rateKbps);
    format.Integer("vbv_buffer_kbit", limits.bufferKbit);
    // Without figures only the limits have values; the underflow and fullness entries are null or
    // empty.
    format.Integer("vbv_underflow_frames", figures ? std::optional<int64_t>(figures->underflowFrames) : std::nullopt);
    format.Integer("vbv_first_underflow_frame", figures ? FromOptional(figures->firstUnderflowFrame) : std::nullopt);
    format.Decimal("vbv_min_fullness_pct", figures ? figures->minFullnessPercent : std::nullopt, kFigureDecimals);
}

void WriteInfo(NameValueFormat& format, const VideoStreamInfo& info)
{
    const uint64_t duration = info.DurationTicks();
    const TimeBase& tb = info.timeBase;
    const FrameRate& rate = info.nominalRate;
    const bool video = info.kind == StreamKind::Video;
    format.Text("container", ContainerName(info.container));
    if (!video)
        format.Text("kind", StreamKindName(info.kind));
    format.Text("codec", info.codec.Name());
    if (!info.language.empty())
        format.Text("language", info.language);
    if (video) {
        format.Integer("width", info.width);
        format.Integer("height", info.height);
    }
    if (info.kind == StreamKind::Audio) {
        format.Integer("sample_rate", info.sampleRate != 0 ? std::optional<int64_t>(info.sampleRate) : std::nullopt);
        format.Integer("channels", info.channels != 0 ? std::optional<int64_t>(info.channels) : std::nullopt);
    }
    format.Integer("frames", info.frameCount);
    if (video) {
        format.Decimal("frame_rate", FrameRateOf(info), kFigureDecimals);
        // AVI always prints its num/den pair, known or not; other containers print an empty rate
        // unless it is known.
        format.Text("rate", rate.Known() || info.container == Container::Avi
                                ? std::to_string(rate.num) + "/" + std::to_string(rate.den)
                                : std::string());
    }
    // Printed as scale/rate, the seconds of one tick, as SecondsOf counts them.
    format.Text("time_base", std::to_string(tb.scale) + "/" + std::to_string(tb.rate));
    format.Decimal("duration_s", SecondsOf(duration, tb), kFigureDecimals);
    if (video && info.container == Container::Avi) {
        format.Text("handler", FourCcText(info.handler));
        format.Text("compression", FourCcText(info.compression));
    }
    format.Text("index", IndexName(info.index));
    // AVI's header always gives a count; other containers promise one only
    // where their tables do.
    const bool promised = info.container == Container::Avi || info.headerFrames != 0;
    // The header's count is shown only where one is promised and it disagrees with the frames
    // found.
    if (promised && info.headerFrames != info.frameCount)
        format.Integer("header_frames", info.headerFrames);
    if (info.cut)
        format.Flag("cut", true);
    if (info.discontinuities != 0)
        format.Integer("discontinuities", info.discontinuities);
    // A negative start is left out, since SecondsOf takes unsigned ticks.
    if (info.presentationStart && *info.presentationStart >= 0)
        format.Decimal("presentation_start_s", SecondsOf(static_cast<uint64_t>(*info.presentationStart), tb),
                       kFigureDecimals);
    // These limits are held in bits and bits per second; WriteThousandths shows them as kbit and
    // kbit/s.
    WriteThousandths(format, "hrd_bit_rate_kbps", info.limits.hrdBitRate);
    WriteThousandths(format, "hrd_buffer_kbit", info.limits.hrdBufferBits);
    WriteThousandths(format, "max_bit_rate_kbps", info.limits.maxBitRate);
}

void WriteStreamList(NameValueFormat& format, const std::vector<VideoStreamInfo>& streams)
{
    format.BeginList("streams");
    for (size_t index = 0; index < streams.size(); ++index) {
        const VideoStreamInfo& stream = streams[index];
        format.BeginItem();
        // Each entry's index is its position in the vector, counted from 0.
        format.Integer("index", static_cast<int64_t>(index));
        format.Text("kind", StreamKindName(stream.kind));
        format.Text("codec", stream.codec.Name());
        if (!stream.language.empty())
            format.Text("language", stream.language);
        if (stream.kind == StreamKind::Video) {
            format.Integer("width", stream.width);
            format.Integer("height", stream.height);
        }
        if (stream.kind == StreamKind::Audio) {
            format.Integer("sample_rate",
                           stream.sampleRate != 0 ? std::optional<int64_t>(stream.sampleRate) : std::nullopt);
            format.Integer("channels", stream.channels != 0 ? std::optional<int64_t>(stream.channels) : std::nullopt);
        }
        format.EndItem();
    }
    format.EndList();
}
