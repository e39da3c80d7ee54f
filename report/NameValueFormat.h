#pragma once

#include "report/BufferModel.h"
#include "report/ExactNumber.h"
#include "report/StreamStatistics.h"
#include "platform/file/TextOutput.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Named values, either one `name: value` line each (LF line ends; a value
// without a figure is left empty) or as one JSON object with the same names
// (numbers as numbers, no figure as null). Text is UTF-8, invalid bytes
// replaced.
class NameValueFormat {
public:
    enum class Style { Lines, Json };

    NameValueFormat(TextOutput& out, Style style) : m_out(out), m_style(style) {}

    // The object's braces in JSON; nothing for lines.
    void Begin();
    void End();

    void Integer(std::string_view name, std::optional<int64_t> value);
    void Decimal(std::string_view name, const std::optional<Fraction>& value, unsigned decimals);
    void Text(std::string_view name, std::string_view value);
    void Flag(std::string_view name, bool value);

private:
    void Name(std::string_view name);
    void Value(std::string_view text);

    TextOutput& m_out;
    Style m_style;
    bool m_first = true;
    std::string m_buffer;
};

// The figures of --stats: frames, key_frames, empty_frames, duration_s,
// total_bytes, average_kbps, peak_kbps, peak_first_frame, min_frame_bytes,
// max_frame_bytes, max_frame, gop_count, gop_min, gop_max, gop_average,
// index, header_frames, and cut: true for a file that ends before its tables.
void WriteStatistics(NameValueFormat& format, const StreamStatistics& stats);

// What --vbv adds to them: vbv_rate_kbps, vbv_buffer_kbit,
// vbv_underflow_frames, vbv_first_underflow_frame and vbv_min_fullness_pct;
// without a time base (figures none) only the first two have a value.
void WriteBufferFigures(NameValueFormat& format, const BufferLimits& limits,
                        const std::optional<BufferFigures>& figures);

// What --info tells of a stream: container, codec, width, height, frames,
// frame_rate (the nominal rate, or the average where the container names
// none), rate (the nominal rate as "num/den", empty without one), time_base
// ("scale/rate", the seconds of one tick), duration_s, AVI's handler and
// compression, index, header_frames where the header's count differs from the
// frames found, cut: true for a file that ends before its tables,
// presentation_start_s where an edit list moves the start, and where the
// stream declares them hrd_bit_rate_kbps and hrd_buffer_kbit (the H.264/HEVC
// HRD's first schedule) and max_bit_rate_kbps (MP4's btrt), exact.
void WriteInfo(NameValueFormat& format, const VideoStreamInfo& info);
