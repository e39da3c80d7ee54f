// Hand-made H.264 and HEVC sequence parameter sets that declare HRD
// schedules, with the fields before the HRD varied where a misread would
// shift it: scaling lists, picture order fields, cropping, VUI extras, HEVC's
// predicted reference picture sets, long-term pictures, sub-layers and
// sub-picture parameters. The expected figures are worked out here from the
// fields written. Cut-short and garbage sets declare nothing.
#include "codecs/H264Sps.h"
#include "codecs/HevcParameterSets.h"
#include "codecs/SequenceLimits.h"
#include "tests/codecs/BitWriter.h"
#include "tests/codecs/NalFraming.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Values as coded, one less than the figures; Expected adds the one back.
struct Schedule {
    uint32_t bitRateMinus1 = 0;
    uint32_t cpbSizeMinus1 = 0;
};

// Both scales apply to every schedule in the set.
struct Hrd {
    uint32_t bitRateScale = 0;
    uint32_t cpbSizeScale = 0;
    std::vector<Schedule> schedules; // schedule 0 is the one declared
};

// BitRate = (bit_rate_value_minus1 + 1) · 2^(6 + bit_rate_scale),
// CpbSize = (cpb_size_value_minus1 + 1) · 2^(4 + cpb_size_scale).
DeclaredLimits Expected(const Hrd& hrd, const Schedule& schedule)
{
    // The powers are built by doubling in 64 bits; with both scales 15 the units reach 2^21 and
    // 2^19.
    uint64_t rateUnit = 1, sizeUnit = 1;
    for (uint32_t i = 0; i < 6 + hrd.bitRateScale; ++i)
        rateUnit *= 2;
    for (uint32_t i = 0; i < 4 + hrd.cpbSizeScale; ++i)
        sizeUnit *= 2;
    DeclaredLimits limits;
    // The one is added after widening, so even 0xFFFFFFFF cannot wrap; kEscapedHrd gives 2^20 ·
    // 2^21 = 2^41 bit/s, beyond 32 bits.
    limits.hrdBitRate = (uint64_t{schedule.bitRateMinus1} + 1) * rateUnit;
    limits.hrdBufferBits = (uint64_t{schedule.cpbSizeMinus1} + 1) * sizeUnit;
    return limits;
}

// A failed ASSERT_TRUE ends only this helper. These sets declare an HRD alone, so maxBitRate must
// stay unset.
void ExpectLimits(const std::optional<DeclaredLimits>& actual, const DeclaredLimits& expected)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_EQ(actual->hrdBitRate, expected.hrdBitRate);
    EXPECT_EQ(actual->hrdBufferBits, expected.hrdBufferBits);
    EXPECT_FALSE(actual->maxBitRate);
}

// ---------------------------------------------------------------- H.264

constexpr uint8_t kH264SpsHeader = 0x67, kH264PpsHeader = 0x68, kH264AudHeader = 0x09;

// None clears seq_scaling_matrix_present_flag; FullAndEarlyEnd sets it and writes the pattern of
// WriteScalingLists.
enum class ListPattern { None, FullAndEarlyEnd };

// The defaults make a Baseline SPS, profile_idc 66, with picture order type 0, frame macroblocks
// only, no cropping, a plain VUI and no HRD.
struct H264Fields {
    uint32_t profile = 66;
    uint32_t chromaFormat = 1;
    ListPattern scalingLists = ListPattern::None;
    uint32_t pocType = 0;
    bool frameMbsOnly = true;
    bool cropping = false;
    bool vui = true;
    bool vuiExtras = false; // extended SAR, overscan, signal type, chroma location, timing
    std::optional<Hrd> nal, vcl;
};

// cpb_cnt_minus1 is the schedule count less one, so hrd.schedules must not be empty; every
// schedule sets cbr_flag.
void WriteH264Hrd(BitWriter& w, const Hrd& hrd)
{
    w.Ue(static_cast<uint32_t>(hrd.schedules.size() - 1)).Bits(hrd.bitRateScale, 4).Bits(hrd.cpbSizeScale, 4);
    for (const Schedule& s : hrd.schedules)
        w.Ue(s.bitRateMinus1).Ue(s.cpbSizeMinus1).Flag(true);
    // initial_cpb_removal_delay_length_minus1, cpb_removal_delay_length_minus1,
    // dpb_output_delay_length_minus1 and time_offset_length close the set.
    w.Bits(23, 5).Bits(23, 5).Bits(23, 5).Bits(24, 5);
}

// Lists alternate: all 16 or 64 deltas, one delta that ends the list (the
// next scale 0), and absent.
void WriteScalingLists(BitWriter& w, uint32_t chromaFormat)
{
    // chroma_format_idc 3 has twelve lists, any other value eight.
    const int lists = chromaFormat == 3 ? 12 : 8;
    for (int i = 0; i < lists; ++i) {
        // For eight lists the kinds run 0, 1, 2, 0, 1, 2, 0, 1: lists 0, 3 and 6 are full, 1, 4
        // and 7 end early, 2 and 5 are absent; the four 4:4:4 lists add one more full list, list
        // 9.
        const int kind = i % 3;
        w.Flag(kind != 2);
        if (kind == 0) {
            // The first six lists are 4x4 with 16 deltas, the rest 8x8 with 64; the deltas cycle
            // through -2 to 2.
            for (int j = 0; j < (i < 6 ? 16 : 64); ++j)
                w.Se(j % 5 - 2);
        } else if (kind == 1) {
            // From the starting scale 8 a delta of -8 gives a next scale of 0, which ends the list
            // after one delta.
            w.Se(-8);
        }
    }
}

// The SPS payload ends right after the HRD set written last (no stop bit,
// nor the VUI fields that follow), so cutting any byte off cuts into it.
std::vector<uint8_t> H264SpsPayload(const H264Fields& f)
{
    BitWriter w;
    // profile_idc, a zero constraint byte, level_idc and seq_parameter_set_id 0.
    w.Bits(f.profile, 8).Bits(0, 8).Bits(40, 8).Ue(0);
    // Only profiles from 100 up carry the chroma and scaling fields here; the rows use 100 and
    // 244.
    if (f.profile >= 100) {
        w.Ue(f.chromaFormat);
        if (f.chromaFormat == 3)
            w.Flag(false);
        // Bit depths 0, a cleared qpprime_y_zero_transform_bypass_flag, then
        // seq_scaling_matrix_present_flag.
        w.Ue(0).Ue(0).Flag(false).Flag(f.scalingLists != ListPattern::None);
        if (f.scalingLists != ListPattern::None)
            WriteScalingLists(w, f.chromaFormat);
    }
    // log2_max_frame_num_minus4 0, then pic_order_cnt_type, which picks the fields that follow.
    w.Ue(0).Ue(f.pocType);
    if (f.pocType == 0)
        w.Ue(2);
    if (f.pocType == 1) {
        // delta_pic_order_always_zero_flag cleared, the two offsets, and a cycle of three whose
        // offsets the loop writes.
        w.Flag(false).Se(-1).Se(2).Ue(3);
        for (int32_t offset : {1, -1, 4})
            w.Se(offset);
    }
    // max_num_ref_frames 4, gaps_in_frame_num_value_allowed_flag cleared, pic_width_in_mbs_minus1
    // 19 and pic_height_in_map_units_minus1 14.
    w.Ue(4).Flag(false).Ue(19).Ue(14).Flag(f.frameMbsOnly);
    // mb_adaptive_frame_field_flag exists only when fields may be coded.
    if (!f.frameMbsOnly)
        w.Flag(true);
    // direct_8x8_inference_flag, then frame_cropping_flag and its four offsets.
    w.Flag(true).Flag(f.cropping);
    if (f.cropping)
        w.Ue(0).Ue(4).Ue(0).Ue(2);
    w.Flag(f.vui);
    if (f.vui) {
        // Each present flag is followed by its fields, so every extra adds bits the reader has to
        // skip before the HRD flags.
        if (f.vuiExtras) {
            w.Flag(true).Bits(255, 8).Bits(4, 16).Bits(3, 16); // extended SAR
            w.Flag(true).Flag(false); // overscan
            // Video signal type: video_format in three bits, full range cleared, then three 8-bit
            // colour description values.
            w.Flag(true).Bits(5, 3).Flag(false).Flag(true).Bits(1, 8).Bits(1, 8).Bits(1, 8);
            w.Flag(true).Ue(1).Ue(1); // chroma location
            w.Flag(true).Bits(1, 32).Bits(50, 32).Flag(true); // timing
        } else {
            // The five present flags of the extras, all cleared.
            w.Bits(0, 5);
        }
        // nal_hrd_parameters_present_flag.
        w.Flag(f.nal.has_value());
        if (f.nal)
            WriteH264Hrd(w, *f.nal);
        // After a NAL set nothing more is read: a missing VCL set leaves its flag out too.
        if (f.vcl || !f.nal)
            w.Flag(f.vcl.has_value());
        if (f.vcl)
            WriteH264Hrd(w, *f.vcl);
    }
    return w.Align().Take();
}

// The header byte stays outside Escape, as in HevcNal.
std::vector<uint8_t> H264SpsNal(const H264Fields& f)
{
    return Concat({{kH264SpsHeader}, Escape(H264SpsPayload(f))});
}

const Hrd kPlainHrd{0, 3, {{31249, 62499}}}; // 2,000,000 bit/s, 8,000,000 bits
// Schedule 0 gives 2000 · 2^8 = 512,000 bit/s and 3000 · 2^9 = 1,536,000 bits; the second schedule
// must not be the one taken.
const Hrd kTwoScheduleHrd{2, 5, {{1999, 2999}, {4999, 9999}}};
// 7812 · 2^7 = 999,936 bit/s and 15625 · 2^6 = 1,000,000 bits.
const Hrd kVclHrd{1, 2, {{7811, 15624}}};
// Values whose Exp-Golomb codes hold long runs of zero bits: the payload
// needs emulation prevention bytes.
const Hrd kEscapedHrd{15, 15, {{0x00FFFFF, 0x0000FFF0}}};

struct H264Row {
    std::string name;
    H264Fields fields;
    bool escapes = false; // the payload holds 00 00 0x that must be escaped
};

void PrintTo(const H264Row& row, std::ostream* os)
{
    *os << row.name;
}

class H264SpsLimits : public testing::TestWithParam<H264Row> {};

// The NAL set counts when present, the VCL set otherwise.
std::optional<Hrd> Counted(const H264Fields& f)
{
    return f.nal ? f.nal : f.vcl;
}

TEST_P(H264SpsLimits, DeclaresTheCountedHrdsFirstSchedule)
{
    const H264Row& row = GetParam();
    const std::vector<uint8_t> nal = H264SpsNal(row.fields);
    // The NAL is one header byte plus the escaped payload, so growing by more than one byte shows
    // an emulation prevention byte went in.
    if (row.escapes) {
        ASSERT_GT(nal.size(), H264SpsPayload(row.fields).size() + 1);
    }
    const std::optional<H264Sps> sps = ParseH264Sps(nal);
    ASSERT_TRUE(sps.has_value());
    // These sizes come after the scaling lists and picture order fields, so a misread there shows
    // up here.
    EXPECT_EQ(sps->widthMbsMinus1, 19u);
    EXPECT_EQ(sps->heightMapUnitsMinus1, 14u);
    const std::optional<Hrd> hrd = Counted(row.fields);
    // Without a VUI the writer puts no HRD in, so the NoVui row's NAL set must declare nothing.
    if (!hrd || !row.fields.vui) {
        EXPECT_FALSE(sps->limits.Any());
        return;
    }
    ExpectLimits(sps->limits, Expected(*hrd, hrd->schedules[0]));
}

TEST_P(H264SpsLimits, CutShortDeclaresNothing)
{
    const H264Row& row = GetParam();
    // Cutting into the VCL set that follows the counted NAL one would not cut the counted one.
    if (!Counted(row.fields) || (row.fields.nal && row.fields.vcl))
        GTEST_SKIP() << "the counted set does not end the payload";
    const std::vector<uint8_t> nal = H264SpsNal(row.fields);
    // Every length from 0 to one byte short; since the payload ends with the counted set, each
    // copy stops inside it or earlier, and a set read only in part must declare nothing.
    for (size_t size = 0; size < nal.size(); ++size) {
        const std::optional<H264Sps> sps = ParseH264Sps(std::span(nal.data(), size));
        EXPECT_TRUE(!sps || !sps->limits.Any()) << size << " of " << nal.size() << " bytes";
    }
}

// 4:4:4 takes profile_idc 244, any other format 100; each carries kPlainHrd.
H264Fields High(ListPattern lists, uint32_t chromaFormat = 1)
{
    H264Fields f;
    f.profile = chromaFormat == 3 ? 244 : 100;
    f.chromaFormat = chromaFormat;
    f.scalingLists = lists;
    f.nal = kPlainHrd;
    return f;
}

// The profile stays at the Baseline default, so no chroma or scaling fields are written.
H264Fields Baseline(std::optional<Hrd> nal, std::optional<Hrd> vcl)
{
    H264Fields f;
    f.nal = std::move(nal);
    f.vcl = std::move(vcl);
    return f;
}

// A High SPS taking every optional path before the VUI plus the VUI extras, with the two-schedule
// NAL set, so it expects that set's schedule 0.
H264Fields WithEverythingBeforeTheVui()
{
    H264Fields f = High(ListPattern::None);
    f.pocType = 1;
    f.frameMbsOnly = false;
    f.cropping = true;
    f.vuiExtras = true;
    f.nal = kTwoScheduleHrd;
    return f;
}

// kPlainHrd is set but never written, since the HRD lives inside the VUI.
H264Fields WithoutVui()
{
    H264Fields f = Baseline(kPlainHrd, std::nullopt);
    f.vui = false;
    return f;
}

INSTANTIATE_TEST_SUITE_P(HandMade, H264SpsLimits,
                         testing::Values(H264Row{"BaselineNalHrd", Baseline(kPlainHrd, std::nullopt)},
                                         H264Row{"FirstOfTwoSchedules", Baseline(kTwoScheduleHrd, std::nullopt)},
                                         H264Row{"VclHrdWithoutNal", Baseline(std::nullopt, kVclHrd)},
                                         H264Row{"NalHrdBeforeVcl", Baseline(kTwoScheduleHrd, kVclHrd)},
                                         H264Row{"HighProfileWithoutScalingLists", High(ListPattern::None)},
                                         H264Row{"HighProfileScalingLists", High(ListPattern::FullAndEarlyEnd)},
                                         H264Row{"High444TwelveScalingLists", High(ListPattern::FullAndEarlyEnd, 3)},
                                         H264Row{"PocType1FieldsCroppingAndVuiExtras", WithEverythingBeforeTheVui()},
                                         H264Row{"EscapedHrdValues", Baseline(kEscapedHrd, std::nullopt), true},
                                         H264Row{"VuiWithoutHrd", Baseline(std::nullopt, std::nullopt)},
                                         H264Row{"NoVui", WithoutVui()}),
                         [](const testing::TestParamInfo<H264Row>& row) { return row.param.name; });

// ---------------------------------------------------------------- HEVC

constexpr uint8_t kHevcVps = 32, kHevcSps = 33, kHevcPps = 34;

// Two-byte header: type above the forbidden bit, layer id split across both bytes, temporal id
// plus one in the low three bits; only the payload is escaped.
std::vector<uint8_t> HevcNal(uint8_t type, const std::vector<uint8_t>& payload, uint8_t layer = 0)
{
    const auto header0 = static_cast<uint8_t>(type << 1 | layer >> 5);
    const auto header1 = static_cast<uint8_t>((layer & 0x1F) << 3 | 1);
    return Concat({{header0, header1}, Escape(payload)});
}

// A short-term set: explicit (negative and positive pictures) or predicted
// from the set before it, whose flags follow a pattern.
struct ShortTermSet {
    // A predicted set ignores negative and positive; its picture count comes from the pattern in
    // WriteShortTermSets.
    bool predicted = false;
    uint32_t negative = 0, positive = 0;
};

// In coded order: fixed_pic_rate_general_flag, fixed_pic_rate_within_cvs_flag, low_delay_hrd_flag.
struct SubLayerHrd {
    bool fixedGeneral = false;
    bool fixedWithinCvs = false;
    bool lowDelay = false; // only where the rate is not fixed
    std::vector<Schedule> nal, vcl; // lowDelay: exactly one schedule each
};

// The scales are shared by all sub-layers; nal and vcl say which schedule lists WriteHevcHrd
// writes for each one.
struct HevcFields {
    uint32_t maxSubLayersMinus1 = 0;
    bool scalingListData = false;
    bool pcm = false;
    std::vector<ShortTermSet> shortTermSets;
    uint32_t longTermPics = 0;
    bool vuiExtras = false;
    bool hrd = true;
    bool nal = true, vcl = false, subPicParameters = false;
    uint32_t bitRateScale = 0, cpbSizeScale = 0;
    std::vector<SubLayerHrd> subLayers; // maxSubLayersMinus1 + 1 of them
};

// For three sub-layers the flag and reserved block is 16 bits; for one sub-layer nothing follows
// the general level.
void WriteProfileTierLevel(BitWriter& w, uint32_t maxSubLayersMinus1)
{
    w.Bits(0x01, 8).Bits(0x60000000, 32).Bits(0x900000000000, 48).Bits(120, 8);
    // Sub-layer 0 gives a profile and a level, the others a level only.
    for (uint32_t i = 0; i < maxSubLayersMinus1; ++i)
        w.Flag(i == 0).Flag(true);
    if (maxSubLayersMinus1 > 0)
        w.Bits(0, 2 * (8 - maxSubLayersMinus1));
    for (uint32_t i = 0; i < maxSubLayersMinus1; ++i) {
        if (i == 0)
            w.Bits(0x01, 8).Bits(0x60000000, 32).Bits(0x900000000000, 48);
        w.Bits(90, 8);
    }
}

// For each size the even matrices are coded and the odd ones predicted; 32x32 has matrices 0 and 3
// only.
void WriteScalingListData(BitWriter& w)
{
    for (unsigned size = 0; size < 4; ++size) {
        for (unsigned matrix = 0; matrix < 6; matrix += size == 3 ? 3 : 1) {
            const bool coded = matrix % 2 == 0;
            w.Flag(coded);
            // scaling_list_pred_matrix_id_delta 1 refers to the matrix just before, for 32x32's
            // matrix 3 matrix 0, since there the delta counts in steps of three.
            if (!coded) {
                w.Ue(1);
                continue;
            }
            // Sizes 16x16 and 32x32 carry scaling_list_dc_coef_minus8 before the coefficients.
            if (size > 1)
                w.Se(3);
            // 4x4 has 16 coefficients, every larger size 64; the deltas cycle through -3 to 3.
            const unsigned coefficients = size == 0 ? 16 : 64;
            for (unsigned i = 0; i < coefficients; ++i)
                w.Se(static_cast<int32_t>(i % 7) - 3);
        }
    }
}

// Writes the sets; a predicted set's j-th picture is used when j is 0 and
// kept when j is even, so its NumDeltaPocs differs from its reference's.
void WriteShortTermSets(BitWriter& w, const std::vector<ShortTermSet>& sets)
{
    // The SPS has no delta_idx_minus1, so each predicted set refers to the set just before it; the
    // first set must be explicit, as a predicted one reads deltaPocs[i - 1].
    w.Ue(static_cast<uint32_t>(sets.size()));
    std::vector<uint32_t> deltaPocs;
    for (size_t i = 0; i < sets.size(); ++i) {
        const ShortTermSet& set = sets[i];
        if (i != 0)
            w.Flag(set.predicted);
        if (set.predicted) {
            // delta_rps_sign 1 and abs_delta_rps_minus1 0.
            w.Flag(true).Ue(0);
            uint32_t count = 0;
            // j runs to NumDeltaPocs of the reference inclusive: one entry per reference picture
            // plus one more.
            for (uint32_t j = 0; j <= deltaPocs[i - 1]; ++j) {
                const bool used = j == 0, useDelta = j % 2 == 0;
                w.Flag(used);
                if (!used)
                    w.Flag(useDelta);
                // use_delta_flag is absent and taken as 1 when the picture is used, so both count.
                // Set 1 of kPredictedSets gets four entries from set 0's three pictures and keeps
                // j 0 and 2, so 2; set 6 gets six from set 5's five and keeps 0, 2 and 4, so 3.
                count += used || useDelta ? 1 : 0;
            }
            deltaPocs.push_back(count);
            continue;
        }
        // num_negative_pics and num_positive_pics, then a delta_poc_minus1 and a used flag per
        // picture; negatives and positives share this shape, so one loop writes both.
        w.Ue(set.negative).Ue(set.positive);
        for (uint32_t k = 0; k < set.negative + set.positive; ++k)
            w.Ue(k).Flag(k % 2 == 0);
        deltaPocs.push_back(set.negative + set.positive);
    }
}

// With sub-picture parameters each schedule adds two decoding-unit values; cbr_flag is always
// cleared.
void WriteSubLayerSchedules(BitWriter& w, const std::vector<Schedule>& schedules, bool subPic)
{
    for (const Schedule& s : schedules) {
        w.Ue(s.bitRateMinus1).Ue(s.cpbSizeMinus1);
        if (subPic)
            w.Ue(5).Ue(6);
        w.Flag(false);
    }
}

// The shared part comes first, then one block per sub-layer in f.subLayers.
void WriteHevcHrd(BitWriter& w, const HevcFields& f)
{
    w.Flag(f.nal).Flag(f.vcl);
    if (f.nal || f.vcl) {
        w.Flag(f.subPicParameters);
        if (f.subPicParameters)
            w.Bits(90, 8).Bits(9, 5).Flag(true).Bits(9, 5);
        w.Bits(f.bitRateScale, 4).Bits(f.cpbSizeScale, 4);
        // cpb_size_du_scale.
        if (f.subPicParameters)
            w.Bits(2, 4);
        w.Bits(23, 5).Bits(23, 5).Bits(23, 5);
    }
    for (const SubLayerHrd& layer : f.subLayers) {
        w.Flag(layer.fixedGeneral);
        if (!layer.fixedGeneral)
            w.Flag(layer.fixedWithinCvs);
        // A fixed rate brings elemental_duration_in_tc_minus1; otherwise low_delay_hrd_flag is
        // written.
        if (layer.fixedGeneral || layer.fixedWithinCvs)
            w.Ue(0);
        else
            w.Flag(layer.lowDelay);
        // The NAL and VCL lists share one cpb_cnt_minus1, so the larger list gives the count;
        // Layer makes them equal.
        const size_t schedules = std::max(layer.nal.size(), layer.vcl.size());
        // Under low delay cpb_cnt_minus1 is not coded and one schedule is implied.
        if (!layer.lowDelay)
            w.Ue(static_cast<uint32_t>(schedules - 1));
        // Only the enabled lists are written, even where a layer holds both.
        if (f.nal)
            WriteSubLayerSchedules(w, layer.nal, f.subPicParameters);
        if (f.vcl)
            WriteSubLayerSchedules(w, layer.vcl, f.subPicParameters);
    }
}

// Ends right after the HRD parameters (no stop bit), as the H.264 payload.
std::vector<uint8_t> HevcSpsPayload(const HevcFields& f)
{
    // The LSB width is this plus 4, 8 bits, which also sizes each long-term LSB.
    constexpr uint32_t kLog2PocLsbMinus4 = 4;
    BitWriter w;
    w.Bits(0, 4).Bits(f.maxSubLayersMinus1, 3).Flag(true);
    WriteProfileTierLevel(w, f.maxSubLayersMinus1);
    // sps_seq_parameter_set_id 0, chroma_format_idc 1 so no colour-plane flag, 320x240, no
    // conformance window, bit depths 0 and the picture order LSB width.
    w.Ue(0).Ue(1).Ue(320).Ue(240).Flag(false).Ue(0).Ue(0).Ue(kLog2PocLsbMinus4).Flag(true);
    for (uint32_t i = 0; i <= f.maxSubLayersMinus1; ++i)
        w.Ue(4).Ue(2).Ue(0);
    // Coding and transform block sizes and depths.
    w.Ue(0).Ue(3).Ue(0).Ue(3).Ue(2).Ue(2);
    // scaling_list_enabled_flag; when set, sps_scaling_list_data_present_flag is set too and the
    // full data follows.
    w.Flag(f.scalingListData);
    if (f.scalingListData) {
        w.Flag(true);
        WriteScalingListData(w);
    }
    // amp_enabled_flag, sample_adaptive_offset_enabled_flag and pcm_enabled_flag.
    w.Flag(true).Flag(true).Flag(f.pcm);
    if (f.pcm)
        w.Bits(7, 4).Bits(7, 4).Ue(0).Ue(1).Flag(true);
    WriteShortTermSets(w, f.shortTermSets);
    // Five long-term pictures take 5 · (8 + 1) = 45 bits, a width the reader has only from the
    // earlier LSB field.
    w.Flag(f.longTermPics != 0);
    if (f.longTermPics != 0) {
        w.Ue(f.longTermPics);
        for (uint32_t i = 0; i < f.longTermPics; ++i)
            w.Bits(i * 3, kLog2PocLsbMinus4 + 4).Flag(true);
    }
    w.Flag(true).Flag(true).Flag(true); // temporal MVP, strong intra smoothing, VUI
    // Extended SAR 1:1, overscan, video signal type and chroma location, then three cleared flags
    // and a default display window with four offsets.
    if (f.vuiExtras) {
        w.Flag(true).Bits(255, 8).Bits(1, 16).Bits(1, 16);
        w.Flag(true).Flag(true);
        w.Flag(true).Bits(5, 3).Flag(false).Flag(true).Bits(1, 8).Bits(1, 8).Bits(1, 8);
        w.Flag(true).Ue(0).Ue(0);
        w.Bits(0, 3).Flag(true).Ue(0).Ue(8).Ue(0).Ue(4);
    } else {
        // The same eight presence flags as the extras, all cleared: four VUI groups, three picture
        // flags and the default display window.
        w.Bits(0, 4).Bits(0, 3).Flag(false);
    }
    // Timing of 1 and 25 with poc_proportional_to_timing_flag and num_ticks_poc_diff_one_minus1 0,
    // then vui_hrd_parameters_present_flag.
    w.Flag(true).Bits(1, 32).Bits(25, 32).Flag(true).Ue(0).Flag(f.hrd);
    if (f.hrd)
        WriteHevcHrd(w, f);
    return w.Align().Take();
}

// No HRD, or neither list enabled, declares nothing; otherwise the highest sub-layer's schedule 0,
// from the NAL list when it is on.
std::optional<DeclaredLimits> ExpectedHevc(const HevcFields& f)
{
    if (!f.hrd || (!f.nal && !f.vcl))
        return std::nullopt;
    const SubLayerHrd& highest = f.subLayers.back();
    const Hrd scales{f.bitRateScale, f.cpbSizeScale, {}};
    return Expected(scales, f.nal ? highest.nal[0] : highest.vcl[0]);
}

struct HevcRow {
    std::string name;
    HevcFields fields;
};

void PrintTo(const HevcRow& row, std::ostream* os)
{
    *os << row.name;
}

class HevcSpsLimits : public testing::TestWithParam<HevcRow> {};

TEST_P(HevcSpsLimits, DeclaresTheHighestSubLayersFirstSchedule)
{
    const HevcFields& f = GetParam().fields;
    // The writer emits one block per listed sub-layer, so the list must match the sub-layer count
    // the SPS declares.
    ASSERT_EQ(f.subLayers.size(), f.maxSubLayersMinus1 + 1);
    const std::optional<HevcSps> sps = ParseHevcSps(HevcNal(kHevcSps, HevcSpsPayload(f)));
    ASSERT_TRUE(sps.has_value());
    if (const std::optional<DeclaredLimits> expected = ExpectedHevc(f))
        ExpectLimits(sps->limits, *expected);
    else
        EXPECT_FALSE(sps->limits.Any());
}

TEST_P(HevcSpsLimits, CutShortDeclaresNothing)
{
    // Nothing is skipped here: even rows with a VCL list after the counted NAL one expect every
    // shortened copy to declare nothing.
    const std::vector<uint8_t> nal = HevcNal(kHevcSps, HevcSpsPayload(GetParam().fields));
    for (size_t size = 0; size < nal.size(); ++size) {
        const std::optional<HevcSps> sps = ParseHevcSps(std::span(nal.data(), size));
        EXPECT_TRUE(!sps || !sps->limits.Any()) << size << " of " << nal.size() << " bytes";
    }
}

// Values grow with base and differ per list and schedule, so figures taken from a wrong sub-layer,
// list or schedule differ from the expected ones.
SubLayerHrd Layer(uint32_t base, bool fixedGeneral = false, bool fixedWithinCvs = false)
{
    SubLayerHrd layer;
    layer.fixedGeneral = fixedGeneral;
    layer.fixedWithinCvs = fixedWithinCvs;
    // Layer(3124) gives NAL schedule 0 the values 31241 and 62483, VCL schedule 0 34369 and 65611.
    layer.nal = {{base * 10 + 1, base * 20 + 3}, {base * 30, base * 40}};
    layer.vcl = {{base * 11 + 5, base * 21 + 7}, {base * 31, base * 41}};
    return layer;
}

SubLayerHrd LowDelayLayer(uint32_t base)
{
    // Low delay leaves cpb_cnt_minus1 uncoded, so each list is cut to its single implied schedule.
    SubLayerHrd layer = Layer(base);
    layer.lowDelay = true;
    layer.nal.resize(1);
    layer.vcl.resize(1);
    return layer;
}

// Explicit sets of 3, 1 and 5 pictures, each followed by predicted ones whose counts run 2, 2, 1
// and 3.
const std::vector<ShortTermSet> kPredictedSets = {{false, 2, 1}, {true},        {true}, {false, 1, 0},
                                                  {true},        {false, 3, 2}, {true}};

// Scales 2 and 4 make both units 2^8: 31242 · 256 = 7,997,952 bit/s and 62484 · 256 = 15,995,904
// bits.
HevcFields OneSubLayer()
{
    HevcFields f;
    f.shortTermSets = kPredictedSets;
    f.bitRateScale = 2;
    f.cpbSizeScale = 4;
    f.subLayers = {Layer(3124)};
    return f;
}

// The sub-layers take three branches: fixed general rate, low delay, fixed within the CVS. The
// highest gives 3002 · 256 = 768,512 bit/s and 6004 · 256 = 1,537,024 bits, from NAL though VCL is
// on.
HevcFields ThreeSubLayers()
{
    HevcFields f = OneSubLayer();
    f.maxSubLayersMinus1 = 2;
    f.vcl = true;
    f.subLayers = {Layer(100, true), LowDelayLayer(200), Layer(300, false, true)};
    return f;
}

// Only VCL lists are written: 34370 · 256 = 8,798,720 bit/s and 65612 · 256 = 16,796,672 bits.
HevcFields VclWithSubPictureParameters()
{
    HevcFields f = OneSubLayer();
    f.nal = false;
    f.vcl = true;
    f.subPicParameters = true;
    return f;
}

// Every optional field before the VUI plus the VUI extras, with a VCL list after the counted NAL
// one.
HevcFields ScalingPcmLongTermAndVuiExtras()
{
    HevcFields f = OneSubLayer();
    f.scalingListData = true;
    f.pcm = true;
    f.longTermPics = 5;
    f.vuiExtras = true;
    f.vcl = true;
    return f;
}

// One empty sub-layer keeps the count assertion true; it is never written, since the HRD flag is
// cleared.
HevcFields WithoutHrd()
{
    HevcFields f = OneSubLayer();
    f.hrd = false;
    f.subLayers = {SubLayerHrd{}};
    return f;
}

// With both scales 15 the bit rate is 2^20 · 2^21 = 2^41 bit/s.
HevcFields EscapedValues()
{
    HevcFields f = OneSubLayer();
    f.bitRateScale = 15;
    f.cpbSizeScale = 15;
    f.subLayers = {Layer(0)};
    f.subLayers[0].nal[0] = {0x00FFFFF, 0x0000FFF0};
    return f;
}

INSTANTIATE_TEST_SUITE_P(HandMade, HevcSpsLimits,
                         testing::Values(HevcRow{"PredictedShortTermSets", OneSubLayer()},
                                         HevcRow{"HighestOfThreeSubLayers", ThreeSubLayers()},
                                         HevcRow{"VclOnlyWithSubPictureParameters", VclWithSubPictureParameters()},
                                         HevcRow{"ScalingPcmLongTermAndVuiExtras", ScalingPcmLongTermAndVuiExtras()},
                                         HevcRow{"EscapedHrdValues", EscapedValues()},
                                         HevcRow{"TimingWithoutHrd", WithoutHrd()}),
                         [](const testing::TestParamInfo<HevcRow>& row) { return row.param.name; });

// If the payload needed no emulation prevention, the escaped row would not exercise escaping.
TEST(HevcSpsLimitsEscapes, EscapedRowNeedsEmulationPrevention)
{
    const std::vector<uint8_t> payload = HevcSpsPayload(EscapedValues());
    EXPECT_GT(Escape(payload).size(), payload.size());
}

// ------------------------------------------------- records and frames

std::vector<uint8_t> AvcC(std::initializer_list<std::vector<uint8_t>> spsUnits, uint8_t lengthSizeMinusOne = 3)
{
    // avcC: version 1, profile 100, compatibility 0, level 40, then lengthSizeMinusOne under six
    // reserved one bits and the SPS count under three.
    std::vector<uint8_t> avcC = {
        1, 100, 0, 40, static_cast<uint8_t>(0xFC | lengthSizeMinusOne), static_cast<uint8_t>(0xE0 | spsUnits.size())};
    for (const std::vector<uint8_t>& sps : spsUnits)
        avcC = Concat({avcC, {static_cast<uint8_t>(sps.size() >> 8), static_cast<uint8_t>(sps.size())}, sps});
    // A zero PPS count ends the record.
    return Concat({avcC, {0}});
}

std::vector<uint8_t> HvcC(std::initializer_list<std::vector<uint8_t>> units)
{
    std::vector<uint8_t> hvcC(22, 0);
    hvcC[21] = 0x03;
    hvcC.push_back(static_cast<uint8_t>(units.size()));
    for (const std::vector<uint8_t>& unit : units) {
        // The type is masked to six bits and written without the array_completeness bit; each
        // array holds one unit with a 16-bit length.
        const uint8_t type = (unit[0] >> 1) & 0x3F;
        hvcC = Concat(
            {hvcC, {type, 0, 1, static_cast<uint8_t>(unit.size() >> 8), static_cast<uint8_t>(unit.size())}, unit});
    }
    return hvcC;
}

// An empty expected means the row must find no limits.
struct SourceRow {
    std::string name;
    CodecId codec;
    std::vector<uint8_t> config;
    std::vector<uint8_t> frame;
    NalFraming framing;
    std::optional<DeclaredLimits> expected;
};

void PrintTo(const SourceRow& row, std::ostream* os)
{
    *os << row.name;
}

class SequenceLimitsSources : public testing::TestWithParam<SourceRow> {};

// What a caller does: the record first, the frame where the record holds no SPS.
TEST_P(SequenceLimitsSources, RecordFirstThenFrame)
{
    const SourceRow& row = GetParam();
    std::optional<DeclaredLimits> found = SequenceLimitsFromConfig(row.codec, row.config);
    // The record goes to the frame reader too, which is how AvcCTwoByteLengthsInFrame gets
    // two-byte lengths from a record holding no SPS.
    if (!found)
        found = SequenceLimitsFromFrame(row.codec, row.config, row.frame, row.framing);
    if (!row.expected) {
        EXPECT_TRUE(!found || !found->Any());
        return;
    }
    ExpectLimits(found, *row.expected);
}

// Two SPSs with different HRDs, so a row's figures show which one was read.
const std::vector<uint8_t> kH264Sps = H264SpsNal(Baseline(kPlainHrd, std::nullopt));
const std::vector<uint8_t> kOtherH264Sps = H264SpsNal(Baseline(kTwoScheduleHrd, std::nullopt));
const std::vector<uint8_t> kHevcSpsNal = HevcNal(kHevcSps, HevcSpsPayload(OneSubLayer()));
const std::vector<uint8_t> kOtherHevcSps = HevcNal(kHevcSps, HevcSpsPayload(ThreeSubLayers()));
const std::vector<uint8_t> kH264Aud = {kH264AudHeader, 0xF0};
const std::vector<uint8_t> kH264Pps = {kH264PpsHeader, 0xCE, 0x38, 0x80};
const std::vector<uint8_t> kHevcVpsNal = HevcNal(kHevcVps, {0x0C, 0x01, 0xFF, 0xFF});
const std::vector<uint8_t> kHevcPpsNal = HevcNal(kHevcPps, {0xC1, 0x72, 0xB4, 0x62, 0x40});
const DeclaredLimits kH264Expected = Expected(kPlainHrd, kPlainHrd.schedules[0]);
const DeclaredLimits kOtherH264Expected = Expected(kTwoScheduleHrd, kTwoScheduleHrd.schedules[0]);
// 7,997,952 bit/s and 15,995,904 bits.
const DeclaredLimits kHevcExpected = *ExpectedHevc(OneSubLayer());

// AvcCSecondSpsWhenFirstUnreadable gives a two-byte first SPS and an empty frame, so its figures
// must come from the record's second SPS; HevcOtherLayersSpsPassedOver puts a layer-1 SPS first
// and expects layer 0's figures.
INSTANTIATE_TEST_SUITE_P(
    HandMade, SequenceLimitsSources,
    testing::Values(
        SourceRow{"AvcCRecordWinsOverFrame", CodecId::H264, AvcC({kH264Sps}), LengthPrefixed({kOtherH264Sps}, 4),
                  NalFraming::LengthPrefixed, kH264Expected},
        SourceRow{"AvcCWithoutSpsFallsToFrame", CodecId::H264, AvcC({}),
                  LengthPrefixed({kH264Aud, kOtherH264Sps, kH264Pps}, 4), NalFraming::LengthPrefixed,
                  kOtherH264Expected},
        SourceRow{"AvcCTwoByteLengthsInFrame", CodecId::H264, AvcC({}, 1), LengthPrefixed({kH264Aud, kH264Sps}, 2),
                  NalFraming::LengthPrefixed, kH264Expected},
        SourceRow{"AvcCSecondSpsWhenFirstUnreadable",
                  CodecId::H264,
                  AvcC({{kH264SpsHeader, 0x42}, kH264Sps}),
                  {},
                  NalFraming::LengthPrefixed,
                  kH264Expected},
        SourceRow{"H264InBandAfterStartCodes",
                  CodecId::H264,
                  {},
                  AnnexB({kH264Aud, kH264Sps, kH264Pps}),
                  NalFraming::AnnexB,
                  kH264Expected},
        SourceRow{"H264LengthPrefixedWithoutRecord",
                  CodecId::H264,
                  {},
                  LengthPrefixed({kH264Sps}, 4),
                  NalFraming::LengthPrefixed,
                  kH264Expected},
        SourceRow{"HvcCSpsAfterVps",
                  CodecId::Hevc,
                  HvcC({kHevcVpsNal, kHevcSpsNal, kHevcPpsNal}),
                  {},
                  NalFraming::LengthPrefixed,
                  kHevcExpected},
        SourceRow{"HevcInBandAfterStartCodes",
                  CodecId::Hevc,
                  {},
                  AnnexB({kHevcVpsNal, kHevcSpsNal, kHevcPpsNal}),
                  NalFraming::AnnexB,
                  kHevcExpected},
        SourceRow{"HevcOtherLayersSpsPassedOver",
                  CodecId::Hevc,
                  {},
                  AnnexB({HevcNal(kHevcSps, HevcSpsPayload(ThreeSubLayers()), 1), kHevcSpsNal}),
                  NalFraming::AnnexB,
                  kHevcExpected},
        SourceRow{"FrameWithoutSps", CodecId::H264, {}, AnnexB({kH264Aud, kH264Pps}), NalFraming::AnnexB, std::nullopt},
        SourceRow{"OtherCodecDeclaresNothing", CodecId::Vp9, {}, AnnexB({kH264Sps}), NalFraming::AnnexB, std::nullopt},
        SourceRow{"ZerosAreNoSps",
                  CodecId::H264,
                  {},
                  Concat({{0, 0, 1, kH264SpsHeader}, std::vector<uint8_t>(64)}),
                  NalFraming::AnnexB,
                  std::nullopt},
        SourceRow{"OnesAreNoSps",
                  CodecId::Hevc,
                  {},
                  Concat({{0, 0, 1, kHevcSps << 1, 1}, std::vector<uint8_t>(64, 0xFF)}),
                  NalFraming::AnnexB,
                  std::nullopt}),
    [](const testing::TestParamInfo<SourceRow>& row) { return row.param.name; });

} // namespace
