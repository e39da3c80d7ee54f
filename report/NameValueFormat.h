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
#include <vector>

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

    // A list of objects under `name`: in JSON an array of objects; as lines,
    // each item's names led by the list's name and the item's number
    // ("streams.0.kind: video"). Items nest no further lists.
    void BeginList(std::string_view name);
    void BeginItem();
    void EndItem();
    void EndList();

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
    // Inside a list: its name and the items begun so far.
    std::string m_list;
    int64_t m_items = 0;
    std::string m_prefix; // "streams.0." for an item's lines
};

// The figures of --stats: frames, key_frames, empty_frames, duration_s,
// total_bytes, average_kbps, peak_kbps, peak_first_frame, min_frame_bytes,
// max_frame_bytes, max_frame, gop_count, gop_min, gop_max, gop_average,
// index, header_frames, and cut: true for a file that ends before its tables.
void WriteStatistics(NameValueFormat& format, const StreamStatistics& stats);

// The figures of a whole file under --stream all: file_bytes,
// payload_bytes (what its streams carry), container_bytes (the rest),
// duration_s (from the first frame of any stream to the last one's end),
// average_kbps (the file's bytes over that time), peak_kbps and
// peak_start_s (the busiest window of all the streams' frames together).
// `whole`: the statistics of every stream's frames as one (MergedStreams).
void WriteFileStatistics(NameValueFormat& format, const StreamStatistics& whole, uint64_t fileBytes,
                         uint64_t payloadBytes);

// What --vbv adds to them: vbv_rate_kbps, vbv_buffer_kbit,
// vbv_underflow_frames, vbv_first_underflow_frame and vbv_min_fullness_pct;
// without a time base (figures none) only the first two have a value.
void WriteBufferFigures(NameValueFormat& format, const BufferLimits& limits,
                        const std::optional<BufferFigures>& figures);

// What --info adds after the first video stream's fields: every stream the
// file declares, as the list "streams", each with index, kind, codec,
// language (where stated), width and height (video), sample_rate and
// channels (audio, where stated).
void WriteStreamList(NameValueFormat& format, const std::vector<VideoStreamInfo>& streams);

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
