/*
 * Words a file's streams for display. DescribeStreams numbers each stream within its kind, and the
 * other functions word one such description with the given PlotWords; StreamLabel joins the name
 * from StreamName and the format from StreamFormat.
 */
#include "plot/StreamLabel.h"

#include "plot/PlotText.h"

#include <array>

namespace {

constexpr int kKilohertzDecimals = 3;

} // namespace

std::vector<StreamDescription> DescribeStreams(std::span<const VideoStreamInfo> streams)
{
    // There is one counter per StreamKind, indexed by the kind's value, so that value has to be
    // below 4.
    std::array<uint32_t, 4> seen{};
    std::vector<StreamDescription> described;
    described.reserve(streams.size());
    for (const VideoStreamInfo& info : streams) {
        // ofKind++ hands out 0, 1, 2 per kind: streams of kinds video, audio, video get numbers 0,
        // 0, 1.
        uint32_t& ofKind = seen[static_cast<size_t>(info.kind)];
        described.push_back(
            {info.kind, ofKind++, info.codec.Name(), info.width, info.height, info.sampleRate, info.channels});
    }
    return described;
}

const char* KindWord(const PlotWords& words, StreamKind kind)
{
    switch (kind) {
    case StreamKind::Video: return words.kinds.video;
    case StreamKind::Audio: return words.kinds.audio;
    case StreamKind::Subtitle: return words.kinds.subtitle;
    // Data, and any value outside the four cases, falls through to the data word.
    case StreamKind::Data: break;
    }
    return words.kinds.data;
}

std::string StreamFormat(const PlotWords& words, const StreamDescription& stream)
{
    std::string format = stream.codec;
    // A space goes only between parts, so an empty codec yields a format that begins with the size
    // and not with a space.
    const auto add = [&format](const std::string& part) { format += (format.empty() ? "" : " ") + part; };
    if (stream.kind == StreamKind::Video && stream.width > 0 && stream.height > 0)
        add(std::to_string(stream.width) + "×" + std::to_string(stream.height));
    if (stream.kind == StreamKind::Audio && stream.sampleRate != 0)
        add(TrimmedDecimal(stream.sampleRate / 1000.0, kKilohertzDecimals) + " " + words.kHz);
    if (stream.kind == StreamKind::Audio && stream.channels != 0)
        add(std::to_string(stream.channels) + words.channels);
    return format;
}

std::string StreamName(const PlotWords& words, const StreamDescription& stream)
{
    // number counts from 0, so the first stream of a kind is named with 1.
    return std::string(KindWord(words, stream.kind)) + " " + std::to_string(stream.number + 1);
}

std::string StreamLabel(const PlotWords& words, const StreamDescription& stream)
{
    const std::string label = StreamName(words, stream);
    const std::string format = StreamFormat(words, stream);
    // A stream with nothing known of its format gets its name alone, without a colon.
    return format.empty() ? label : label + ": " + format;
}
