/*
 * Finds the picture size among the start-code units of a frame's start. StartCodeWalker splits the
 * bytes, SizeFromUnit picks by codec and unit type the one parser that applies, and each parser
 * turns coded dimensions into displayed ones before Checked bounds them. The first unit that gives
 * a size in range wins, and the units after it are not looked at.
 */
#include "containers/mpegts/PictureSize.h"

#include "codecs/H264Sps.h"
#include "codecs/HevcParameterSets.h"
#include "codecs/Mpeg4Vol.h"
#include "codecs/StartCodes.h"

namespace {

// Keeping dimensions positive and at most 65535 lets the cast to int32_t keep the value.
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
    // 2 for 4:2:0 and 4:2:2; 1 for monochrome, 4:4:4 or separate colour planes.
    const int64_t cropX = chromaSubsampled && chroma != kChroma444 ? 2 : 1;
    const int64_t fieldFactor = sps->frameMbsOnly ? 1 : 2;
    // 1080p 4:2:0 is coded as 68 macroblock rows (1088) with cropBottom 4, so height is 68 * 16 -
    // 2 * 4 = 1080.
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
    // The SPS width and height are already in luma samples; only the window offsets are scaled.
    return Checked(sps->width - unitX * (int64_t{sps->cropLeft} + sps->cropRight),
                   sps->height - unitY * (int64_t{sps->cropTop} + sps->cropBottom));
}

std::optional<PictureSize> MpegSequenceHeader(std::span<const uint8_t> unit)
{
    if (unit.size() < 4)
        return std::nullopt;
    // Twelve bits each of horizontal and vertical size follow the code byte: bytes 2D 02 40 give
    // 0x2D0 = 720 by 0x240 = 576.
    return Checked(unit[1] << 4 | unit[2] >> 4, (unit[2] & 0x0F) << 8 | unit[3]);
}

std::optional<PictureSize> Mpeg4VideoObjectLayer(std::span<const uint8_t> unit)
{
    // The parser is given the unit past its code byte.
    const std::optional<Mpeg4Vol> vol = ParseMpeg4Vol(unit.subspan(1));
    return vol ? Checked(vol->width, vol->height) : std::nullopt;
}

std::optional<PictureSize> SizeFromUnit(CodecId codec, std::span<const uint8_t> unit)
{
    constexpr uint8_t kH264Sps = 7, kHevcSps = 33, kSequenceHeader = 0xB3;
    switch (codec) {
    // H.264 keeps the NAL type in the low 5 bits of the first byte, HEVC in bits 1 to 6.
    case CodecId::H264: return (unit[0] & 0x1F) == kH264Sps ? H264Size(unit) : std::nullopt;
    case CodecId::Hevc: return (unit[0] >> 1 & 0x3F) == kHevcSps ? HevcSize(unit) : std::nullopt;
    case CodecId::Mpeg1:
    case CodecId::Mpeg2: return unit[0] == kSequenceHeader ? MpegSequenceHeader(unit) : std::nullopt;
    case CodecId::Mpeg4Part2:
        return unit[0] >= kFirstMpeg4VolCode && unit[0] <= kLastMpeg4VolCode ? Mpeg4VideoObjectLayer(unit)
                                                                             : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<PictureSize> FindPictureSize(CodecId codec, std::span<const uint8_t> bytes)
{
    StartCodeWalker walker(bytes);
    StartCodeUnit unit;
    // A unit that does not parse or is out of range does not end the search.
    while (walker.Next(unit)) {
        if (std::optional<PictureSize> size = SizeFromUnit(codec, unit.bytes))
            return size;
    }
    return std::nullopt;
}
