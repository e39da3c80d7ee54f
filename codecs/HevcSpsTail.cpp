/*
 * Reads the HEVC SPS from the transform sizes on to the HRD limits in its VUI. Every field on the
 * way is stepped over one by one, since many have variable length. ReadHevcSpsTailLimits runs the
 * steps in stream order on the reader that ParseHevcSps passes in: scaling lists through
 * SkipScalingListData, the PCM fields, reference picture sets through SkipReferenceSets and
 * SkipShortTermSet, then the VUI through ReadVuiLimits, which shares SkipVuiOpening and
 * ReadHevcHrd. Any failed step ends the walk with none, and a VUI without timing or HRD yields
 * empty limits.
 */
#include "codecs/HevcSpsTail.h"

#include "codecs/HrdParameters.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned kScalingSizes = 4;
constexpr unsigned kScalingMatrices = 6;
constexpr unsigned kLargestSize = 3; // 32x32: only every third matrix
constexpr unsigned kLargestSizeStep = 3;
constexpr unsigned kMaxCoefficients = 64;
constexpr unsigned kFirstSizeWithDc = 2;

bool SkipScalingListData(BitReader& bits)
{
    for (unsigned size = 0; size < kScalingSizes; ++size) {
        // For 32x32 the step of 3 visits only matrices 0 and 3, so two lists are coded instead of
        // six.
        for (unsigned matrix = 0; matrix < kScalingMatrices; matrix += size == kLargestSize ? kLargestSizeStep : 1) {
            bool predicted;
            uint32_t unused;
            int32_t delta;
            if (!bits.ReadFlag(predicted))
                return false;
            // With the flag false, the list carries no coefficients and only a single ue follows.
            if (!predicted) {
                if (!bits.ReadUe(unused)) // scaling_list_pred_matrix_id_delta
                    return false;
                continue;
            }
            // 4x4 lists hold 16 coefficients and every larger size is capped at 64: size 1 gives 1
            // << 6 = 64, and size 2 gives min(64, 256) = 64.
            const unsigned coefficients = std::min(kMaxCoefficients, 1u << (4 + (size << 1)));
            // 16x16 and 32x32 lists code a DC value before their coefficients.
            if (size >= kFirstSizeWithDc && !bits.ReadSe(delta))
                return false;
            for (unsigned i = 0; i < coefficients; ++i) {
                if (!bits.ReadSe(delta))
                    return false;
            }
        }
    }
    return true;
}

constexpr unsigned kPcmBitDepthBits = 4 + 4;
constexpr uint32_t kMaxShortTermSets = 64;
constexpr uint32_t kMaxPicsPerDirection = 16; // a DPB holds at most 16 pictures
constexpr uint32_t kMaxLongTermPics = 32;
constexpr uint64_t kMaxLog2PocLsb = 16;

// st_ref_pic_set(index) as the SPS holds it; `deltaPocs` keeps each earlier
// set's NumDeltaPocs, which a predicted set walks.
bool SkipShortTermSet(BitReader& bits, uint32_t index, std::array<uint32_t, kMaxShortTermSets>& deltaPocs)
{
    bool predicted = false;
    // The first set cannot be predicted, so its flag is not coded.
    if (index != 0 && !bits.ReadFlag(predicted))
        return false;
    uint32_t unused;
    if (predicted) {
        // In the SPS the reference is always the set just before
        // (delta_idx_minus1 is only coded in slice headers).
        if (!bits.Skip(1) || !bits.ReadUe(unused)) // delta_rps_sign, abs_delta_rps_minus1
            return false;
        uint32_t count = 0;
        // This reads one more entry than the previous set has deltas, so a previous set of 3 gives
        // 4 entries. Each entry counts toward the new set when used is set, or when use_delta is
        // set; use_delta defaults to true when it is not coded.
        for (uint32_t j = 0; j <= deltaPocs[index - 1]; ++j) {
            bool used, useDelta = true;
            if (!bits.ReadFlag(used) || (!used && !bits.ReadFlag(useDelta)))
                return false;
            count += used || useDelta ? 1 : 0;
        }
        deltaPocs[index] = count;
        return true;
    }
    uint32_t negative, positive;
    // Each direction is capped at 16, so a directly coded set holds at most 32 deltas.
    if (!bits.ReadUe(negative) || !bits.ReadUe(positive) || negative > kMaxPicsPerDirection ||
        positive > kMaxPicsPerDirection)
        return false;
    for (uint32_t i = 0; i < negative + positive; ++i) {
        if (!bits.ReadUe(unused) || !bits.Skip(1)) // delta_poc_sN_minus1, used_by_curr_pic_sN_flag
            return false;
    }
    // The count is recorded so that a predicted set right after this one knows how many entries to
    // read.
    deltaPocs[index] = negative + positive;
    return true;
}

bool SkipReferenceSets(BitReader& bits, uint64_t log2MaxPocLsb)
{
    uint32_t sets;
    if (!bits.ReadUe(sets) || sets > kMaxShortTermSets)
        return false;
    // Sets are parsed in index order, so deltaPocs[index - 1] is always written before a predicted
    // set reads it.
    std::array<uint32_t, kMaxShortTermSets> deltaPocs{};
    for (uint32_t i = 0; i < sets; ++i) {
        if (!SkipShortTermSet(bits, i, deltaPocs))
            return false;
    }
    bool longTerm;
    uint32_t longTermPics;
    if (!bits.ReadFlag(longTerm))
        return false;
    if (!longTerm)
        return true;
    // log2MaxPocLsb is checked only here, the one place where its value sets a field width.
    if (!bits.ReadUe(longTermPics) || longTermPics > kMaxLongTermPics || log2MaxPocLsb > kMaxLog2PocLsb)
        return false;
    // lt_ref_pic_poc_lsb_sps and used_by_curr_pic_lt_sps_flag each.
    return bits.Skip(uint64_t{longTermPics} * (log2MaxPocLsb + 1));
}

// neutral_chroma_indication_flag, field_seq_flag, frame_field_info_present_flag.
constexpr unsigned kFieldFlagBits = 3;
constexpr unsigned kTimingBits = 32 + 32; // vui_num_units_in_tick, vui_time_scale

std::optional<DeclaredLimits> ReadVuiLimits(BitReader& bits, unsigned maxSubLayersMinus1)
{
    if (!SkipVuiOpening(bits))
        return std::nullopt;
    bool present;
    uint32_t value;
    if (!bits.Skip(kFieldFlagBits) || !bits.ReadFlag(present)) // default display window
        return std::nullopt;
    // The default display window codes four offsets after its flag.
    for (int i = 0; present && i < 4; ++i) {
        if (!bits.ReadUe(value))
            return std::nullopt;
    }
    bool timing, pocProportional, hrd;
    if (!bits.ReadFlag(timing))
        return std::nullopt;
    // The HRD parameters sit inside the timing info, so without timing there are none and empty
    // limits are returned.
    if (!timing)
        return DeclaredLimits{};
    if (!bits.Skip(kTimingBits) || !bits.ReadFlag(pocProportional) || (pocProportional && !bits.ReadUe(value)) ||
        !bits.ReadFlag(hrd))
        return std::nullopt;
    // VUI fields after the HRD are not read.
    return hrd ? ReadHevcHrd(bits, maxSubLayersMinus1) : DeclaredLimits{};
}

} // namespace

std::optional<DeclaredLimits> ReadHevcSpsTailLimits(BitReader& bits, const HevcSpsTailContext& context)
{
    uint32_t unused;
    // Transform block sizes and hierarchy depths.
    for (int i = 0; i < 4; ++i) {
        if (!bits.ReadUe(unused))
            return std::nullopt;
    }
    bool scalingLists, scalingData = false, pcm, vui;
    // Scaling data is coded only when scaling lists are enabled. scalingData starts false so that,
    // otherwise, the skip step does not run.
    if (!bits.ReadFlag(scalingLists) || (scalingLists && !bits.ReadFlag(scalingData)) ||
        (scalingData && !SkipScalingListData(bits)))
        return std::nullopt;
    // amp_enabled_flag, sample_adaptive_offset_enabled_flag.
    if (!bits.Skip(2) || !bits.ReadFlag(pcm))
        return std::nullopt;
    // PCM bit depths, block sizes and pcm_loop_filter_disabled_flag.
    if (pcm && (!bits.Skip(kPcmBitDepthBits) || !bits.ReadUe(unused) || !bits.ReadUe(unused) || !bits.Skip(1)))
        return std::nullopt;
    if (!SkipReferenceSets(bits, context.log2MaxPocLsb))
        return std::nullopt;
    // sps_temporal_mvp_enabled_flag, strong_intra_smoothing_enabled_flag.
    if (!bits.Skip(2) || !bits.ReadFlag(vui))
        return std::nullopt;
    return vui ? ReadVuiLimits(bits, context.maxSubLayersMinus1) : DeclaredLimits{};
}
