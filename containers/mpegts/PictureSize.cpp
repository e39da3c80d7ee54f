#include "containers/mpegts/PictureSize.h"

#include "codecs/BitReader.h"
#include "codecs/H264Sps.h"
#include "codecs/HevcParameterSets.h"
#include "codecs/StartCodes.h"

#include <algorithm>

namespace {

constexpr int64_t kMaxDimension = 65535;
constexpr uint32_t kChroma420 = 1, kChroma444 = 3;

std::optional<PictureSize> Checked(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return std::nullopt;
    return PictureSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

std::optional<PictureSize> H264Size(std::span<const uint8_t> unit)
{
    const std::optional<H264Sps> sps = ParseH264Sps(unit);
    if (!sps)
        return std::nullopt;
    // Cropping counts in chroma samples, and in field pairs for interlaced coding.
    const uint32_t chroma = sps->chromaFormat;
    const bool chromaSubsampled = chroma != 0 && !sps->separateColourPlanes;
    const int64_t cropX = chromaSubsampled && chroma != kChroma444 ? 2 : 1;
    const int64_t fieldFactor = sps->frameMbsOnly ? 1 : 2;
    const int64_t cropY = (chromaSubsampled && chroma == kChroma420 ? 2 : 1) * fieldFactor;
    const int64_t width = (int64_t{sps->widthMbsMinus1} + 1) * 16 - cropX * (int64_t{sps->cropLeft} + sps->cropRight);
    const int64_t height =
        fieldFactor * (int64_t{sps->heightMapUnitsMinus1} + 1) * 16 - cropY * (int64_t{sps->cropTop} + sps->cropBottom);
    return Checked(width, height);
}

std::optional<PictureSize> HevcSize(std::span<const uint8_t> unit)
{
    const std::optional<HevcSps> sps = ParseHevcSps(unit);
    if (!sps)
        return std::nullopt;
    // The conformance window counts in chroma samples.
    const bool subsampled = !sps->separateColourPlanes && (sps->chromaFormat == 1 || sps->chromaFormat == 2);
    const int64_t unitX = subsampled ? 2 : 1;
    const int64_t unitY = !sps->separateColourPlanes && sps->chromaFormat == kChroma420 ? 2 : 1;
    return Checked(sps->width - unitX * (int64_t{sps->cropLeft} + sps->cropRight),
                   sps->height - unitY * (int64_t{sps->cropTop} + sps->cropBottom));
}

std::optional<PictureSize> MpegSequenceHeader(std::span<const uint8_t> unit)
{
    if (unit.size() < 4)
        return std::nullopt;
    return Checked(unit[1] << 4 | unit[2] >> 4, (unit[2] & 0x0F) << 8 | unit[3]);
}

std::optional<PictureSize> Mpeg4VideoObjectLayer(std::span<const uint8_t> unit)
{
    constexpr uint32_t kExtendedPar = 0x0F, kRectangular = 0, kGrayscale = 3;
    constexpr unsigned kVbvParameterBits = 79;
    BitReader r(unit.subspan(1), BitReader::Escapes::Keep);
    uint32_t version = 1, aspect = 0, shape = 0, resolution = 0, width = 0, height = 0;
    bool identified = false, control = false, vbv = false, fixedRate = false;
    if (!r.Skip(1 + 8) || !r.ReadFlag(identified) || (identified && (!r.ReadBits(4, version) || !r.Skip(3))) ||
        !r.ReadBits(4, aspect) || (aspect == kExtendedPar && !r.Skip(16)) || !r.ReadFlag(control))
        return std::nullopt;
    if (control && (!r.Skip(3) || !r.ReadFlag(vbv) || (vbv && !r.Skip(kVbvParameterBits))))
        return std::nullopt;
    if (!r.ReadBits(2, shape) || (shape == kGrayscale && version != 1 && !r.Skip(4)) || !r.Skip(1) ||
        !r.ReadBits(16, resolution) || resolution == 0 || !r.Skip(1) || !r.ReadFlag(fixedRate))
        return std::nullopt;
    // The fixed increment takes as many bits as resolution - 1 needs, at least one.
    unsigned incrementBits = 1;
    while (incrementBits < 16 && (resolution - 1) >> incrementBits != 0)
        ++incrementBits;
    if ((fixedRate && !r.Skip(incrementBits)) || shape != kRectangular)
        return std::nullopt;
    if (!r.Skip(1) || !r.ReadBits(13, width) || !r.Skip(1) || !r.ReadBits(13, height))
        return std::nullopt;
    return Checked(width, height);
}

std::optional<PictureSize> SizeFromUnit(CodecId codec, std::span<const uint8_t> unit)
{
    constexpr uint8_t kH264Sps = 7, kHevcSps = 33, kSequenceHeader = 0xB3, kVolFirst = 0x20, kVolLast = 0x2F;
    switch (codec) {
    case CodecId::H264: return (unit[0] & 0x1F) == kH264Sps ? H264Size(unit) : std::nullopt;
    case CodecId::Hevc: return (unit[0] >> 1 & 0x3F) == kHevcSps ? HevcSize(unit) : std::nullopt;
    case CodecId::Mpeg1:
    case CodecId::Mpeg2: return unit[0] == kSequenceHeader ? MpegSequenceHeader(unit) : std::nullopt;
    case CodecId::Mpeg4Part2:
        return unit[0] >= kVolFirst && unit[0] <= kVolLast ? Mpeg4VideoObjectLayer(unit) : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<PictureSize> FindPictureSize(CodecId codec, std::span<const uint8_t> bytes)
{
    StartCodeWalker walker(bytes);
    StartCodeUnit unit;
    while (walker.Next(unit)) {
        if (std::optional<PictureSize> size = SizeFromUnit(codec, unit.bytes))
            return size;
    }
    return std::nullopt;
}
