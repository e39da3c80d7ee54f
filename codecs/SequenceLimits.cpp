/*
 * Finds the HRD limits an H.264 or HEVC stream declares, from the first sequence parameter set
 * that parses. The source is either the avcC or hvcC record or the NAL units at the start of a
 * frame. The record readers and the frame walk both hand candidate units to FromSps, which applies
 * the codec's own SPS parser. For frames, NalWalker walks the units using the NAL size width the
 * record gives.
 */
#include "codecs/SequenceLimits.h"

#include "codecs/H264FrameType.h"
#include "codecs/H264Sps.h"
#include "codecs/HevcParameterSets.h"
#include "codecs/NalUnits.h"
#include "base/ByteCursor.h"

namespace {

// avcC: five bytes of version, profile, compatibility, level and the NAL
// size width, then the SPS count in the low five bits, each SPS with a
// 16-bit size before it.
constexpr size_t kAvcCSpsCountOffset = 5;
constexpr uint8_t kAvcCSpsCountMask = 0x1F;

std::optional<DeclaredLimits> FromSps(CodecId codec, std::span<const uint8_t> nal)
{
    // An H.264 unit goes to ParseH264Sps as it is, with no type check here.
    if (codec == CodecId::H264) {
        if (const std::optional<H264Sps> sps = ParseH264Sps(nal))
            return sps->limits;
        return std::nullopt;
    }
    // Other layers' parameter sets describe those layers.
    if (nal.size() < hevc::kNalHeaderBytes || hevc::NalType(nal) != hevc::kSpsType || hevc::LayerId(nal) != 0)
        return std::nullopt;
    if (const std::optional<HevcSps> sps = ParseHevcSps(nal))
        return sps->limits;
    return std::nullopt;
}

std::optional<DeclaredLimits> FromAvcC(std::span<const uint8_t> avcC)
{
    ByteCursor c(avcC);
    uint8_t countByte;
    // The SPS count is the low five bits of byte 5. For example, 0xE1 means one SPS.
    if (!c.Skip(kAvcCSpsCountOffset) || !c.ReadU8(countByte))
        return std::nullopt;
    for (unsigned i = 0; i < (countByte & kAvcCSpsCountMask); ++i) {
        uint16_t size;
        const size_t at = c.Position();
        // A size or SPS that runs past the record ends the search with none.
        if (!c.ReadBe16(size) || !c.Skip(size))
            return std::nullopt;
        // The SPS starts after its 2-byte size. When one fails to parse, the next is tried.
        if (auto limits = FromSps(CodecId::H264, avcC.subspan(at + sizeof size, size)))
            return limits;
    }
    return std::nullopt;
}

std::optional<DeclaredLimits> FromHvcC(std::span<const uint8_t> hvcC)
{
    std::optional<DeclaredLimits> first;
    // first stays empty until an SPS parses, so a later SPS is tried when an earlier one fails.
    VisitHvcCUnits(hvcC, [&](uint8_t type, std::span<const uint8_t> unit) {
        if (!first && type == hevc::kSpsType)
            first = FromSps(CodecId::Hevc, unit);
    });
    return first;
}

unsigned LengthBytesOf(CodecId codec, std::span<const uint8_t> codecConfig)
{
    if (codecConfig.empty())
        return kDefaultNalLengthBytes;
    // Without a record the width is 4 bytes. H.264 takes it from H264NalLengthBytes. HEVC takes
    // the value VisitHvcCUnits returns, visiting the units with a callback that does nothing.
    return codec == CodecId::H264 ? H264NalLengthBytes(codecConfig) : VisitHvcCUnits(codecConfig, [](auto, auto) {});
}

} // namespace

bool DeclaresSequenceLimits(CodecId codec)
{
    return codec == CodecId::H264 || codec == CodecId::Hevc;
}

std::optional<DeclaredLimits> SequenceLimitsFromConfig(CodecId codec, std::span<const uint8_t> codecConfig)
{
    switch (codec) {
    case CodecId::H264: return FromAvcC(codecConfig);
    case CodecId::Hevc: return FromHvcC(codecConfig);
    default: return std::nullopt;
    }
}

std::optional<DeclaredLimits> SequenceLimitsFromFrame(CodecId codec, std::span<const uint8_t> codecConfig,
                                                      std::span<const uint8_t> frameStart, NalFraming framing)
{
    if (!DeclaresSequenceLimits(codec))
        return std::nullopt;
    // NalWalker may walk the frame with other framing than the one given when the frame's first
    // bytes contradict it.
    NalWalker walker(frameStart, framing, LengthBytesOf(codec, codecConfig));
    std::span<const uint8_t> nal;
    // Units that are not an SPS, or that fail to parse, are passed over until one yields limits.
    while (walker.Next(nal)) {
        if (auto limits = FromSps(codec, nal))
            return limits;
    }
    return std::nullopt;
}
