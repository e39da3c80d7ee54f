/*
 * Reads H.264 and HEVC HRD parameters down to the bit rate and buffer size of schedule 0. Every
 * remaining field is consumed, so the caller's reader ends past the structure. Both readers keep
 * the 4-bit scales in Scales and turn a schedule's coded values into bits through ScheduleLimits.
 * HEVC repeats the schedules per sub-layer and per NAL or VCL set through ReadHevcSubLayerHrd.
 * SkipVuiOpening steps over the VUI fields the two codecs share, and it must run before either
 * codec's timing fields.
 */
#include "codecs/HrdParameters.h"

namespace {

constexpr uint32_t kMaxCpbCountMinus1 = 31;
constexpr unsigned kScaleBits = 4;
// The value fields count in units of 2^(6 + bit_rate_scale) bit/s and
// 2^(4 + cpb_size_scale) bits.
constexpr unsigned kBitRateShift = 6;
constexpr unsigned kCpbSizeShift = 4;
// initial_cpb_removal_delay_length_minus1, cpb_removal_delay_length_minus1,
// dpb_output_delay_length_minus1 and time_offset_length: five bits each.
constexpr unsigned kH264DelayLengthBits = 4 * 5;
// HEVC's initial, AU removal and DPB output delay lengths.
constexpr unsigned kHevcDelayLengthBits = 3 * 5;
// tick_divisor_minus2 (8), du_cpb_removal_delay_increment_length_minus1 (5),
// sub_pic_cpb_params_in_pic_timing_sei_flag (1), dpb_output_delay_du_length_minus1 (5).
constexpr unsigned kSubPicParameterBits = 8 + 5 + 1 + 5;

struct Scales {
    uint32_t bitRate = 0;
    uint32_t cpbSize = 0;
};

// A value below 2^32 shifted by at most 6 + 15: well inside 64 bits.
DeclaredLimits ScheduleLimits(const Scales& scales, uint32_t bitRateValueMinus1, uint32_t cpbSizeValueMinus1)
{
    DeclaredLimits limits;
    // Example: bit_rate_value_minus1 of 4999 with bit_rate_scale 2 gives 5000 << 8 = 1,280,000
    // bit/s. Adding 1 in 64 bits keeps a coded 2^32 - 1 from wrapping to 0.
    limits.hrdBitRate = (uint64_t{bitRateValueMinus1} + 1) << (kBitRateShift + scales.bitRate);
    // Example: 9999 with cpb_size_scale 3 gives 10000 << 7 = 1,280,000 bits.
    limits.hrdBufferBits = (uint64_t{cpbSizeValueMinus1} + 1) << (kCpbSizeShift + scales.cpbSize);
    return limits;
}

// sub_layer_hrd_parameters(): cpb_cnt_minus1 + 1 schedules; the first one's figures.
std::optional<DeclaredLimits> ReadHevcSubLayerHrd(BitReader& bits, const Scales& scales, uint32_t cpbCountMinus1,
                                                  bool subPicParameters)
{
    DeclaredLimits first;
    // Every schedule is consumed so the reader ends after this structure, but only schedule 0 is
    // kept.
    for (uint32_t i = 0; i <= cpbCountMinus1; ++i) {
        uint32_t bitRate, cpbSize, unused;
        bool cbr;
        if (!bits.ReadUe(bitRate) || !bits.ReadUe(cpbSize))
            return std::nullopt;
        // The sub-picture CPB size and bit rate values are coded only when sub-picture parameters
        // are present.
        if (subPicParameters && (!bits.ReadUe(unused) || !bits.ReadUe(unused)))
            return std::nullopt;
        if (!bits.ReadFlag(cbr))
            return std::nullopt;
        if (i == 0)
            first = ScheduleLimits(scales, bitRate, cpbSize);
    }
    return first;
}

} // namespace

std::optional<DeclaredLimits> ReadH264Hrd(BitReader& bits)
{
    uint32_t cpbCountMinus1;
    Scales scales;
    // More than 32 schedules rejects the structure; each scale is four bits, so 0 to 15.
    if (!bits.ReadUe(cpbCountMinus1) || cpbCountMinus1 > kMaxCpbCountMinus1 ||
        !bits.ReadBits(kScaleBits, scales.bitRate) || !bits.ReadBits(kScaleBits, scales.cpbSize))
        return std::nullopt;
    DeclaredLimits first;
    for (uint32_t i = 0; i <= cpbCountMinus1; ++i) {
        uint32_t bitRate, cpbSize;
        bool cbr;
        if (!bits.ReadUe(bitRate) || !bits.ReadUe(cpbSize) || !bits.ReadFlag(cbr))
            return std::nullopt;
        if (i == 0)
            first = ScheduleLimits(scales, bitRate, cpbSize);
    }
    // The four delay and offset lengths are skipped, not kept.
    if (!bits.Skip(kH264DelayLengthBits))
        return std::nullopt;
    return first;
}

std::optional<DeclaredLimits> ReadHevcHrd(BitReader& bits, unsigned maxSubLayersMinus1)
{
    bool nalPresent, vclPresent, subPicParameters = false;
    Scales scales;
    if (!bits.ReadFlag(nalPresent) || !bits.ReadFlag(vclPresent))
        return std::nullopt;
    // The common part is coded only when at least one of the NAL and VCL sets is present.
    // Otherwise the scales stay 0 and no schedules are read below.
    if (nalPresent || vclPresent) {
        uint32_t cpbSizeDuScale;
        if (!bits.ReadFlag(subPicParameters) || (subPicParameters && !bits.Skip(kSubPicParameterBits)) ||
            !bits.ReadBits(kScaleBits, scales.bitRate) || !bits.ReadBits(kScaleBits, scales.cpbSize) ||
            (subPicParameters && !bits.ReadBits(kScaleBits, cpbSizeDuScale)) || !bits.Skip(kHevcDelayLengthBits))
            return std::nullopt;
    }
    DeclaredLimits highest;
    for (unsigned layer = 0; layer <= maxSubLayersMinus1; ++layer) {
        bool fixedGeneral, fixedWithinCvs = true, lowDelay = false;
        uint32_t cpbCountMinus1 = 0, unused;
        // When fixed_pic_rate_general_flag is set, fixedWithinCvs stays true without being read.
        if (!bits.ReadFlag(fixedGeneral) || (!fixedGeneral && !bits.ReadFlag(fixedWithinCvs)))
            return std::nullopt;
        // A fixed rate codes the elemental duration; otherwise low_delay_hrd_flag is coded. A set
        // low-delay flag leaves cpb_cnt_minus1 at 0 without reading it.
        if (fixedWithinCvs ? !bits.ReadUe(unused) : !bits.ReadFlag(lowDelay))
            return std::nullopt;
        if (!lowDelay && (!bits.ReadUe(cpbCountMinus1) || cpbCountMinus1 > kMaxCpbCountMinus1))
            return std::nullopt;
        std::optional<DeclaredLimits> nal, vcl;
        if (nalPresent && !(nal = ReadHevcSubLayerHrd(bits, scales, cpbCountMinus1, subPicParameters)))
            return std::nullopt;
        if (vclPresent && !(vcl = ReadHevcSubLayerHrd(bits, scales, cpbCountMinus1, subPicParameters)))
            return std::nullopt;
        // Every sub-layer is parsed to keep the reader aligned, but only the last is kept. For
        // example, maxSubLayersMinus1 of 2 reads layers 0, 1 and 2 and returns layer 2's NAL
        // schedule, or its VCL one.
        if (layer == maxSubLayersMinus1)
            highest = nal ? *nal : vcl.value_or(DeclaredLimits{});
    }
    return highest;
}

bool SkipVuiOpening(BitReader& bits)
{
    constexpr uint32_t kExtendedSar = 255;
    constexpr unsigned kSarBits = 2 * 16;
    constexpr unsigned kVideoFormatBits = 3 + 1; // video_format, video_full_range_flag
    constexpr unsigned kColourDescriptionBits = 3 * 8;
    bool present;
    uint32_t value;
    // aspect_ratio_idc 255 adds a 16-bit width and a 16-bit height for the sample aspect ratio.
    if (!bits.ReadFlag(present) ||
        (present && (!bits.ReadBits(8, value) || (value == kExtendedSar && !bits.Skip(kSarBits)))))
        return false;
    // A present overscan section is one flag.
    if (!bits.ReadFlag(present) || (present && !bits.Skip(1))) // overscan
        return false;
    if (!bits.ReadFlag(present))
        return false;
    if (present) {
        bool colour;
        if (!bits.Skip(kVideoFormatBits) || !bits.ReadFlag(colour) || (colour && !bits.Skip(kColourDescriptionBits)))
            return false;
    }
    // chroma location
    return bits.ReadFlag(present) && (!present || (bits.ReadUe(value) && bits.ReadUe(value)));
}
