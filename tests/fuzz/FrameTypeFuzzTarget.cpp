// libFuzzer entry for the frame-type readers. The first byte picks the codec
// and the NAL framing, the second how many of the following bytes are the
// codec configuration; the rest is cut into frames at every 0xFF 0xFE pair
// (so that state carried from frame to frame is explored too), each read from
// a heap copy of exactly its size, as start and as tail. The same bytes go to
// the sequence-limit readers: the configuration as an avcC or hvcC record,
// each frame as a frame's start, and each frame as one SPS NAL unit.
#include "codecs/FrameTypeReader.h"
#include "codecs/H264Sps.h"
#include "codecs/HevcParameterSets.h"
#include "codecs/SequenceLimits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace {

constexpr CodecId kCodecs[] = {
    CodecId::H264, CodecId::Hevc,     CodecId::Mpeg4Part2, CodecId::Mpeg1,   CodecId::Mpeg2,
    CodecId::Vp8,  CodecId::Vp9,      CodecId::Av1,        CodecId::H263,    CodecId::SorensonH263,
    CodecId::Vp6,  CodecId::Vp6Alpha, CodecId::Mjpeg,      CodecId::Cinepak,
};
constexpr uint8_t kLengthPrefixedBit = 0x80;
constexpr uint8_t kFrameSeparator[] = {0xFF, 0xFE};
constexpr size_t kHeaderBytes = 2;

void ReadFrame(FrameTypeReader& reader, std::span<const uint8_t> frame)
{
    const std::vector<uint8_t> start(
        frame.begin(), frame.begin() + static_cast<ptrdiff_t>(std::min(frame.size(), reader.BytesNeeded())));
    const size_t tailSize = std::min(frame.size(), reader.TailBytesNeeded());
    const std::vector<uint8_t> tail(frame.end() - static_cast<ptrdiff_t>(tailSize), frame.end());
    (void)reader.Read(start, tail);
}

void ReadLimits(CodecId codec, std::span<const uint8_t> config, std::span<const uint8_t> frame, NalFraming framing)
{
    const std::vector<uint8_t> copy(frame.begin(), frame.end());
    (void)SequenceLimitsFromFrame(codec, config, copy, framing);
    (void)ParseH264Sps(copy);
    (void)ParseHevcSps(copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const CodecId codec = kCodecs[(data[0] & ~kLengthPrefixedBit) % std::size(kCodecs)];
    const NalFraming framing = (data[0] & kLengthPrefixedBit) != 0 ? NalFraming::LengthPrefixed : NalFraming::AnnexB;
    const std::span<const uint8_t> rest(data + kHeaderBytes, size - kHeaderBytes);
    const size_t configSize = std::min<size_t>(data[1], rest.size());
    const std::vector<uint8_t> config(rest.begin(), rest.begin() + static_cast<ptrdiff_t>(configSize));
    FrameTypeReader reader(codec, config, framing);
    (void)SequenceLimitsFromConfig(codec, config);

    std::span<const uint8_t> frames = rest.subspan(configSize);
    while (!frames.empty()) {
        const auto cut =
            std::search(frames.begin(), frames.end(), std::begin(kFrameSeparator), std::end(kFrameSeparator));
        const size_t frameSize = static_cast<size_t>(cut - frames.begin());
        ReadFrame(reader, frames.first(frameSize));
        ReadLimits(codec, config, frames.first(frameSize), framing);
        frames = frames.subspan(std::min(frames.size(), frameSize + std::size(kFrameSeparator)));
    }
    return 0;
}
