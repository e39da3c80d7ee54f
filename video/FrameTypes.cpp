/*
 * Types frames from their first bytes, either in band as a reader meets them or by reading each
 * frame's place in the file. It also tells how NAL units are framed in each container.
 */
#include "video/FrameTypes.h"

#include "containers/common/FileFrameTyper.h"
#include "containers/avi/AviCodec.h"
#include "base/FileWindow.h"

namespace {

// Often enough that a stop is prompt, seldom enough to cost nothing.
constexpr size_t kFramesBetweenProgress = 4096;

} // namespace

NalFraming FramingOf(Container container, const Codec& codec)
{
    if (container == Container::Avi)
        return AviNalFraming(codec.fourcc);
    return container == Container::MpegTs ? NalFraming::AnnexB : NalFraming::LengthPrefixed;
}

void InBandFrameTypes::Read(CodecId codec, std::span<const uint8_t> frameStart)
{
    // Built at the first frame only, with no configuration and start-code framing; the codec of
    // later calls is not looked at.
    if (!m_reader)
        m_reader.emplace(codec, std::span<const uint8_t>{}, NalFraming::AnnexB);
    m_types.Append(m_reader->Read(frameStart));
}

FrameTypes ReadFrameTypes(const ByteSource& file, Container container, const Codec& codec,
                          std::span<const uint8_t> codecConfig, size_t count, const FramePlaces& places,
                          const ReadProgress& progress)
{
    FileFrameTyper typer(codec.id, codecConfig, FramingOf(container, codec));
    FileWindow window(file);
    FrameTypes types;
    types.Reserve(count);
    for (size_t frame = 0; frame < count; ++frame) {
        // Asked at frames 0, 4096, 8192 and so on; returning false stops the loop, which leaves
        // fewer types than `count`.
        if (progress && frame % kFramesBetweenProgress == 0 && !progress(frame, count))
            break;
        // The frame lies inside the file: its reader checked that.
        const std::optional<FramePlace> place = places(frame);
        // An unplaced frame still appends an empty entry, so entry N stays frame N.
        types.Append(place ? typer.TypeAt(window, place->offset, place->bytes) : FrameTypeInfo{});
    }
    return types;
}
