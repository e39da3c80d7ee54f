/*
 * Reads an esds box body down to the stream's object type and decoder-specific bytes. After the
 * full-box header, ReadDescriptor takes the ES descriptor and the fields its flags announce are
 * stepped over. ReadDescriptor then takes the decoder config descriptor and, where bytes are left,
 * the decoder-specific one. Each returned span is a view into `esds`, so specificInfo holds only
 * while the caller's buffer lives. Any wrong tag or short read gives none.
 */
#include "containers/mp4/EsDescriptor.h"

#include "base/ByteCursor.h"
#include "containers/mp4/Box.h"

namespace {

constexpr uint8_t kEsDescriptorTag = 0x03;
constexpr uint8_t kDecoderConfigTag = 0x04;
constexpr uint8_t kDecoderSpecificTag = 0x05;
// A descriptor's size is up to four bytes of seven bits, the top bit saying
// another follows.
constexpr int kMostSizeBytes = 4;
constexpr uint8_t kMoreSizeBit = 0x80;
constexpr uint8_t kSizeBits = 0x7F;
constexpr uint8_t kStreamDependenceFlag = 0x80, kUrlFlag = 0x40, kOcrStreamFlag = 0x20;
// After objectTypeIndication: streamType, bufferSizeDB, maxBitrate, avgBitrate.
constexpr size_t kDecoderConfigFields = 1 + 3 + 4 + 4;

// The visual codecs objectTypeIndication names.
CodecId CodecOfObjectType(uint8_t objectType)
{
    constexpr uint8_t kMpeg4Visual = 0x20, kFirstMpeg2Visual = 0x60, kLastMpeg2Visual = 0x65, kMpeg1Visual = 0x6A,
                      kJpeg = 0x6C;
    if (objectType == kMpeg4Visual)
        return CodecId::Mpeg4Part2;
    if (objectType >= kFirstMpeg2Visual && objectType <= kLastMpeg2Visual)
        return CodecId::Mpeg2;
    if (objectType == kMpeg1Visual)
        return CodecId::Mpeg1;
    return objectType == kJpeg ? CodecId::Mjpeg : CodecId::Unknown;
}

// The body of the descriptor of `tag` at the cursor, which moves past it.
std::optional<std::span<const uint8_t>> ReadDescriptor(ByteCursor& c, std::span<const uint8_t> bytes, uint8_t tag)
{
    // `byte` starts with the more bit set so the first size byte is always read. Sizes build seven
    // bits at a time: 0x81 then 0x05 give (1 << 7) | 5 = 133.
    uint8_t found = 0, byte = kMoreSizeBit;
    if (!c.ReadU8(found) || found != tag)
        return std::nullopt;
    uint32_t size = 0;
    for (int i = 0; i < kMostSizeBytes && (byte & kMoreSizeBit); ++i) {
        if (!c.ReadU8(byte))
            return std::nullopt;
        size = (size << 7) | (byte & kSizeBits);
    }
    // A fourth byte still flagging more means a size longer than four bytes. A size past the
    // remaining bytes is refused before the subspan is taken, so the body stays inside `bytes`.
    if ((byte & kMoreSizeBit) || size > c.Remaining())
        return std::nullopt;
    // Position() counts from the cursor's start, so `c` must read `bytes` itself for the body to
    // land at the right place.
    const std::span<const uint8_t> body = bytes.subspan(c.Position(), size);
    return c.Skip(size) ? std::optional(body) : std::nullopt;
}

} // namespace

std::optional<EsDescriptor> ReadEsDescriptor(std::span<const uint8_t> esds)
{
    ByteCursor box(esds);
    uint8_t version = 0;
    uint32_t flags = 0;
    if (!ReadFullBoxHeader(box, version, flags))
        return std::nullopt;
    // The descriptor cursor is built over `rest` rather than `esds` so its positions match the
    // span ReadDescriptor slices.
    const std::span<const uint8_t> rest = esds.subspan(box.Position());
    ByteCursor outer(rest);
    const auto es = ReadDescriptor(outer, rest, kEsDescriptorTag);
    if (!es)
        return std::nullopt;
    ByteCursor c(*es);
    uint16_t esId = 0;
    uint8_t esFlags = 0, urlLength = 0;
    if (!c.ReadBe16(esId) || !c.ReadU8(esFlags) || ((esFlags & kStreamDependenceFlag) && !c.Skip(2)) ||
        ((esFlags & kUrlFlag) && (!c.ReadU8(urlLength) || !c.Skip(urlLength))) ||
        ((esFlags & kOcrStreamFlag) && !c.Skip(2)))
        return std::nullopt;
    const auto config = ReadDescriptor(c, *es, kDecoderConfigTag);
    if (!config)
        return std::nullopt;
    ByteCursor d(*config);
    uint8_t objectType = 0;
    if (!d.ReadU8(objectType) || !d.Skip(kDecoderConfigFields))
        return std::nullopt;
    EsDescriptor descriptor{objectType, CodecOfObjectType(objectType), {}};
    // The specific information is optional; one that runs past its descriptor is not.
    if (d.Remaining() != 0) {
        const auto specific = ReadDescriptor(d, *config, kDecoderSpecificTag);
        if (!specific)
            return std::nullopt;
        descriptor.specificInfo = *specific;
    }
    return descriptor;
}
