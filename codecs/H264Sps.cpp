/*
 * Parses an escaped H.264 SPS NAL unit into H264Sps. It keeps the picture size and cropping fields
 * and steps over everything between them. ParseH264Sps drives one BitReader through the fields in
 * stream order: the profile decides whether ReadChromaFields runs, SkipPictureOrder consumes the
 * picture order fields, and a present VUI goes to ReadVuiLimits, which shares SkipVuiOpening and
 * ReadH264Hrd with the HEVC reader. Every helper advances the same reader, so each must consume
 * exactly its own fields before the next one starts. A failure before the cropping window discards
 * the whole result, while a failure in the VUI only leaves the limits empty.
 */
#include "codecs/H264Sps.h"

#include "codecs/BitReader.h"
#include "codecs/HrdParameters.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kMaxChromaFormat = 3;
constexpr uint32_t kChroma444 = 3;
constexpr uint32_t kMaxPocCycle = 255;
constexpr unsigned kConstraintAndLevelBits = 16;
constexpr int kSmallScalingLists = 6; // the 4x4 lists come first
constexpr int kSmallListSize = 16;
constexpr int kLargeListSize = 64;
constexpr int kScalingLists = 8;
constexpr int kScalingLists444 = 12;
constexpr int32_t kDefaultScale = 8;
constexpr int32_t kScaleModulo = 256;

// Profiles whose SPS carries chroma format, bit depths and scaling lists.
bool HasChromaFields(uint32_t profile)
{
    constexpr std::array<uint32_t, 13> kProfiles = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
    return std::find(kProfiles.begin(), kProfiles.end(), profile) != kProfiles.end();
}

// A list ends early once a delta brings the next scale to 0.
bool SkipScalingList(BitReader& bits, int size)
{
    // Both scales start at 8, and `next` reaching 0 stops the loop. So a list in the stream may be
    // shorter than `size`: with last 8, a delta of -8 gives (8 - 8 + 256) % 256 = 0, and no
    // further entries are coded.
    int32_t last = kDefaultScale, next = kDefaultScale, delta = 0;
    for (int i = 0; i < size && next != 0; ++i) {
        if (!bits.ReadSe(delta))
            return false;
        // Widening to 64 bits keeps the sum from overflowing, and adding 256 first keeps a small
        // negative result positive: last 8 with delta -10 gives (8 - 10 + 256) % 256 = 254.
        next = static_cast<int32_t>((int64_t{last} + delta + kScaleModulo) % kScaleModulo);
        last = next == 0 ? last : next;
    }
    return true;
}

bool ReadChromaFields(BitReader& bits, H264Sps& sps)
{
    uint32_t unused;
    bool scalingMatrix = false, listPresent = false;
    // A chroma_format_idc above 3 is out of range and rejects the SPS.
    if (!bits.ReadUe(sps.chromaFormat) || sps.chromaFormat > kMaxChromaFormat)
        return false;
    if (sps.chromaFormat == kChroma444 && !bits.ReadFlag(sps.separateColourPlanes))
        return false;
    // Bit depths, then qpprime_y_zero_transform_bypass_flag.
    if (!bits.ReadUe(unused) || !bits.ReadUe(unused) || !bits.Skip(1) || !bits.ReadFlag(scalingMatrix))
        return false;
    // Example: 4:4:4 with the matrix flag set reads 12 presence flags, the first 6 for 16-entry
    // lists and the other 6 for 64-entry lists; without the flag no lists follow.
    const int lists = !scalingMatrix ? 0 : sps.chromaFormat == kChroma444 ? kScalingLists444 : kScalingLists;
    for (int i = 0; i < lists; ++i) {
        const int size = i < kSmallScalingLists ? kSmallListSize : kLargeListSize;
        if (!bits.ReadFlag(listPresent) || (listPresent && !SkipScalingList(bits, size)))
            return false;
    }
    return true;
}

bool SkipPictureOrder(BitReader& bits)
{
    uint32_t pocType, unused;
    if (!bits.ReadUe(pocType))
        return false;
    // Type 0 codes only log2_max_pic_order_cnt_lsb_minus4; types other than 0 and 1 read nothing
    // further.
    if (pocType == 0)
        return bits.ReadUe(unused);
    if (pocType != 1)
        return true;
    int32_t offset;
    uint32_t cycle;
    // One flag and two signed offsets come before the cycle length. A cycle above 255 rejects the
    // SPS, which also bounds the loop below to 255 reads.
    if (!bits.Skip(1) || !bits.ReadSe(offset) || !bits.ReadSe(offset) || !bits.ReadUe(cycle) || cycle > kMaxPocCycle)
        return false;
    for (uint32_t i = 0; i < cycle; ++i) {
        if (!bits.ReadSe(offset))
            return false;
    }
    return true;
}

constexpr unsigned kTimingBits = 32 + 32 + 1; // num_units_in_tick, time_scale, fixed_frame_rate_flag

// vui_parameters() as far as the HRD sets: the NAL one, else the VCL one.
std::optional<DeclaredLimits> ReadVuiLimits(BitReader& bits)
{
    if (!SkipVuiOpening(bits))
        return std::nullopt;
    bool present;
    // Timing info, when present, is a fixed 65 bits.
    if (!bits.ReadFlag(present) || (present && !bits.Skip(kTimingBits)))
        return std::nullopt;
    bool nalHrd, vclHrd;
    if (!bits.ReadFlag(nalHrd))
        return std::nullopt;
    // The VCL flag and its HRD follow the NAL HRD in the stream; returning here leaves them
    // unread, and nothing after them is parsed.
    if (nalHrd)
        return ReadH264Hrd(bits);
    if (!bits.ReadFlag(vclHrd))
        return std::nullopt;
    // No HRD at all yields empty limits, not a failure.
    return vclHrd ? ReadH264Hrd(bits) : DeclaredLimits{};
}

} // namespace

std::optional<H264Sps> ParseH264Sps(std::span<const uint8_t> nal)
{
    // The header byte's low five bits give the NAL type; any type but 7 is refused before reading.
    if (nal.empty() || (nal[0] & h264::kNalTypeMask) != h264::kSpsType)
        return std::nullopt;
    // Reading starts after the one-byte header, and escapes are removed so emulation-prevention
    // bytes do not land inside fields.
    BitReader bits(nal.subspan(1), BitReader::Escapes::Remove);
    H264Sps sps;
    uint32_t profile, unused;
    // profile_idc comes first, then 16 bits of constraint flags and level_idc, then
    // seq_parameter_set_id, whose value is not kept.
    if (!bits.ReadBits(8, profile) || !bits.Skip(kConstraintAndLevelBits) || !bits.ReadUe(unused))
        return std::nullopt;
    if (HasChromaFields(profile) && !ReadChromaFields(bits, sps))
        return std::nullopt;
    // log2_max_frame_num_minus4, the picture order fields, max_num_ref_frames
    // and gaps_in_frame_num_value_allowed_flag.
    if (!bits.ReadUe(unused) || !SkipPictureOrder(bits) || !bits.ReadUe(unused) || !bits.Skip(1))
        return std::nullopt;
    bool cropping;
    // When frame_mbs_only is false, one extra flag (mb_adaptive_frame_field_flag) is skipped; the
    // Skip(1) after it is direct_8x8_inference_flag.
    if (!bits.ReadUe(sps.widthMbsMinus1) || !bits.ReadUe(sps.heightMapUnitsMinus1) ||
        !bits.ReadFlag(sps.frameMbsOnly) || (!sps.frameMbsOnly && !bits.Skip(1)) || !bits.Skip(1) ||
        !bits.ReadFlag(cropping))
        return std::nullopt;
    if (cropping && (!bits.ReadUe(sps.cropLeft) || !bits.ReadUe(sps.cropRight) || !bits.ReadUe(sps.cropTop) ||
                     !bits.ReadUe(sps.cropBottom)))
        return std::nullopt;
    bool vui;
    // An unreadable VUI flag is not an error, because the picture size fields are already in hand.
    // The SPS is returned with empty limits, as it is when the VUI itself fails to parse.
    if (bits.ReadFlag(vui) && vui) {
        if (const std::optional<DeclaredLimits> limits = ReadVuiLimits(bits))
            sps.limits = *limits;
    }
    return sps;
}
