#include "video/FrameTypes.h"

#include "containers/common/FileWindow.h"

#include <algorithm>

namespace {

constexpr uint8_t kTypeMask = 0x03;
constexpr uint8_t kStartsGopBit = 0x04;
// Where a frame's first bytes hold no picture header (a long SEI before the
// first slice, as some encoders write into their first frame), the frame is
// read again this far.
constexpr size_t kRetryBytes = 16 * 1024;

} // namespace

NalFraming FramingOf(Container container)
{
    return container == Container::Avi || container == Container::MpegTs ? NalFraming::AnnexB
                                                                         : NalFraming::LengthPrefixed;
}

void FrameTypes::Append(const FrameTypeInfo& info)
{
    m_anyKnown = m_anyKnown || info.type != FrameType::Unknown;
    m_types.push_back(static_cast<uint8_t>(static_cast<uint8_t>(info.type) | (info.startsGop ? kStartsGopBit : 0)));
}

FrameTypeInfo FrameTypes::At(size_t frame) const
{
    if (frame >= m_types.size())
        return {};
    const uint8_t packed = m_types[frame];
    return {static_cast<FrameType>(packed & kTypeMask), (packed & kStartsGopBit) != 0};
}

void InBandFrameTypes::Read(CodecId codec, std::span<const uint8_t> frameStart)
{
    if (!m_reader)
        m_reader.emplace(codec, std::span<const uint8_t>{}, NalFraming::AnnexB);
    m_types.Append(m_reader->Read(frameStart));
}

FrameTypes ReadFrameTypes(const FileReader& file, Container container, CodecId codec,
                          std::span<const uint8_t> codecConfig, size_t count, const FramePlaces& places)
{
    FrameTypeReader reader(codec, codecConfig, FramingOf(container));
    FileWindow window(file);
    std::vector<uint8_t> head(std::max(reader.BytesNeeded(), kRetryBytes));
    const size_t firstBytes = reader.BytesNeeded();
    std::vector<uint8_t> tail(reader.TailBytesNeeded());
    FrameTypes types;
    types.Reserve(count);
    for (size_t frame = 0; frame < count; ++frame) {
        const std::optional<FramePlace> place = places(frame);
        if (!place || place->bytes == 0) {
            types.Append({});
            continue;
        }
        const std::span<uint8_t> end(tail.data(), std::min<size_t>(tail.size(), place->bytes));
        // The frame lies inside the file: its reader checked that.
        if (!end.empty() && !window.ReadAt(place->offset + place->bytes - end.size(), end)) {
            types.Append({});
            continue;
        }
        FrameTypeInfo info;
        for (const size_t want : {firstBytes, head.size()}) {
            const std::span<uint8_t> start(head.data(), std::min<size_t>(want, place->bytes));
            if (!window.ReadAt(place->offset, start))
                break;
            info = reader.Read(start, end);
            if (info.type != FrameType::Unknown || start.size() == place->bytes)
                break;
        }
        types.Append(info);
    }
    return types;
}
