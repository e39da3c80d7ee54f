/*
 * Parses a video object layer header's payload bit by bit up to vop_time_increment_resolution.
 * From that value it derives the width of vop_time_increment. If the layer is rectangular and the
 * bits reach that far, it goes on past fixed_vop_rate to read the picture size. Fields the result
 * does not need are read or skipped only to keep the bit position right.
 */
#include "codecs/Mpeg4Vol.h"

#include "codecs/BitReader.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint32_t kExtendedPar = 15;
constexpr unsigned kVbvParameterBits = 79; // bit rate, buffer size and occupancy with their markers
constexpr uint32_t kRectangularShape = 0;
constexpr uint32_t kGrayscaleShape = 3;
constexpr uint32_t kDefaultVerId = 1;

} // namespace

std::optional<Mpeg4Vol> ParseMpeg4Vol(std::span<const uint8_t> payload)
{
    BitReader bits(payload);
    uint32_t objectType, verId = kDefaultVerId, priority, aspect, shape, resolution;
    bool randomAccessible, hasLayerId, controlParameters, marker;
    if (!bits.ReadFlag(randomAccessible) || !bits.ReadBits(8, objectType) || !bits.ReadFlag(hasLayerId))
        return std::nullopt;
    // With is_object_layer_identifier set, the header carries the version id and priority.
    // Otherwise verId stays 1.
    if (hasLayerId && (!bits.ReadBits(4, verId) || !bits.ReadBits(3, priority)))
        return std::nullopt;
    // Aspect ratio 15 is followed by an 8-bit width and an 8-bit height, which are skipped
    // together as 16 bits.
    if (!bits.ReadBits(4, aspect) || (aspect == kExtendedPar && !bits.Skip(16)) || !bits.ReadFlag(controlParameters))
        return std::nullopt;
    if (controlParameters) {
        bool vbv;
        // chroma_format (2), low_delay (1), vbv_parameters.
        if (!bits.Skip(3) || !bits.ReadFlag(vbv) || (vbv && !bits.Skip(kVbvParameterBits)))
            return std::nullopt;
    }
    // A grayscale layer with a version id other than 1 carries a 4-bit shape extension, which is
    // skipped.
    if (!bits.ReadBits(2, shape) || (shape == kGrayscaleShape && verId != kDefaultVerId && !bits.Skip(4)))
        return std::nullopt;
    // A resolution of 0 is rejected, since the width below subtracts 1 from it.
    if (!bits.ReadFlag(marker) || !bits.ReadBits(16, resolution) || resolution == 0)
        return std::nullopt;
    Mpeg4Vol vol;
    // The width is the number of bits needed for resolution − 1, at least 1. For example, 30 → 29
    // → 5 bits, 25 → 24 → 5 bits, and 1 → 0 → 1 bit.
    vol.timeIncrementBits = std::max(1u, static_cast<unsigned>(std::bit_width(resolution - 1)));
    // marker, fixed_vop_rate and its increment, then a rectangular layer's
    // size between markers.
    bool fixedRate;
    uint32_t width, height;
    // This chain fails on a short header or a non-rectangular shape. The header is then still
    // returned, with size 0 × 0.
    if (bits.ReadFlag(marker) && bits.ReadFlag(fixedRate) && (!fixedRate || bits.Skip(vol.timeIncrementBits)) &&
        shape == kRectangularShape && bits.ReadFlag(marker) && bits.ReadBits(13, width) && bits.ReadFlag(marker) &&
        bits.ReadBits(13, height)) {
        vol.width = width;
        vol.height = height;
    }
    return vol;
}
