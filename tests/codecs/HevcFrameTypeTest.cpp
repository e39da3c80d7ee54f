// Hand-made HEVC access units: IRAP and other pictures, slice segments that
// are not the picture's first (their address width comes from the SPS),
// dependent segments and extra slice header bits, with the parameter sets
// from an hvcC record or in band.
#include "tests/codecs/BitWriter.h"
#include "tests/codecs/FrameTypeTable.h"
#include "tests/codecs/NalFraming.h"

namespace {

// HEVC nal_unit_type values: 16 through 23 form the IRAP range, so kReservedIrap falls inside it,
// while kReservedVcl, 24, is a VCL type outside it.
constexpr uint8_t kTrailR = 1, kRaslN = 8, kBlaWLp = 16, kIdrWRadl = 19, kCra = 21, kReservedIrap = 22,
                  kReservedVcl = 24, kVps = 32, kSpsType = 33, kPpsType = 34, kAud = 35, kPrefixSei = 39;
// slice_type codes as the slice header carries them; one row writes 3, which none of these names
// covers.
constexpr uint32_t kSliceB = 0, kSliceP = 1, kSliceI = 2;

// Only the payload goes through Escape; the two header bytes are put in front of it unchanged.
std::vector<uint8_t> Nal(uint8_t type, const std::vector<uint8_t>& payload, uint8_t layer = 0)
{
    // The 6-bit type sits above the forbidden zero bit, and the top bit of the 6-bit layer id
    // fills the low bit of this byte; the other five layer bits go above the 3-bit temporal id, so
    // for layer 1 the second byte is 0x09.
    const uint8_t header0 = static_cast<uint8_t>(type << 1 | layer >> 5);
    const uint8_t header1 = static_cast<uint8_t>((layer & 0x1F) << 3 | 1); // temporal id plus 1
    return Concat({{header0, header1}, Escape(payload)});
}

// Each field changes something the reader has to parse past, or derive a later width from, before
// it reaches a slice's type.
struct SpsFields {
    uint32_t width = 1920, height = 1080;
    uint32_t chromaFormat = 1;
    // The CTB size is 8 << (log2MinCbMinus3 + log2DiffMaxMin), 64 with these defaults and 16 for
    // the small SPS; the slice address width is counted in these blocks.
    uint32_t log2MinCbMinus3 = 0, log2DiffMaxMin = 3; // 64x64 coding tree blocks
    uint32_t maxSubLayersMinus1 = 0;
    bool subLayerProfiles = false;
    bool conformanceWindow = false;
};

// Writes the SPS syntax in order only as far as the block sizes and a cleared
// scaling_list_enabled_flag, then a stop bit; every later SPS field is left out.
std::vector<uint8_t> Sps(const SpsFields& f)
{
    BitWriter w;
    // sps_video_parameter_set_id 0, sps_max_sub_layers_minus1 and a set
    // sps_temporal_id_nesting_flag.
    w.Bits(0, 4).Bits(f.maxSubLayersMinus1, 3).Flag(true);
    // profile_tier_level: Main profile, level 4.
    w.Bits(0x01, 8).Bits(0x60000000, 32).Bits(0x900000000000, 48).Bits(120, 8);
    // One profile-present and one level-present flag per sub-layer below the highest; the level
    // flag is always set.
    for (uint32_t i = 0; i < f.maxSubLayersMinus1; ++i)
        w.Flag(f.subLayerProfiles).Flag(true);
    // Reserved two-bit pairs fill the entries up to eight: with maxSubLayersMinus1 2, four flag
    // bits and twelve reserved bits make 16.
    if (f.maxSubLayersMinus1 > 0)
        w.Bits(0, 2 * (8 - f.maxSubLayersMinus1));
    // With subLayerProfiles each lower sub-layer adds 88 profile bits and an 8-bit level, so the
    // subLayers SPS moves every later field by 192 bits on top of the 16 flag bits.
    for (uint32_t i = 0; i < f.maxSubLayersMinus1; ++i) {
        if (f.subLayerProfiles)
            w.Bits(0x01, 8).Bits(0x60000000, 32).Bits(0x900000000000, 48);
        w.Bits(90, 8);
    }
    // chroma_format_idc 3 adds separate_colour_plane_flag, one bit that shifts the width, height
    // and everything after them.
    w.Ue(0).Ue(f.chromaFormat);
    if (f.chromaFormat == 3)
        w.Flag(false);
    w.Ue(f.width).Ue(f.height).Flag(f.conformanceWindow);
    // The offsets 0, 4, 0, 2 follow the full picture size, and the address width is still counted
    // from that full 64x48.
    if (f.conformanceWindow)
        w.Ue(0).Ue(4).Ue(0).Ue(2);
    // Bit depths 0, log2_max_pic_order_cnt_lsb_minus4 and a set
    // sub_layer_ordering_info_present_flag, which makes one triple per sub-layer follow.
    w.Ue(0).Ue(0).Ue(4).Flag(true);
    for (uint32_t i = 0; i <= f.maxSubLayersMinus1; ++i)
        w.Ue(4).Ue(2).Ue(0);
    // The first two values give the CTB size; the four after them are transform sizes and depths,
    // then scaling_list_enabled_flag is cleared.
    w.Ue(f.log2MinCbMinus3).Ue(f.log2DiffMaxMin).Ue(0).Ue(3).Ue(2).Ue(2).Flag(false).StopBit();
    return Nal(kSpsType, w.Take());
}

// Carries what a slice header depends on: the PPS id, SPS id 0,
// dependent_slice_segments_enabled_flag, and num_extra_slice_header_bits in three bits, so
// extraBits must stay within 0 to 7; two more values close the payload before the stop bit.
std::vector<uint8_t> Pps(uint32_t id, bool dependentSlices, uint32_t extraBits)
{
    return Nal(kPpsType, BitWriter()
                             .Ue(id)
                             .Ue(0)
                             .Flag(dependentSlices)
                             .Flag(false)
                             .Bits(extraBits, 3)
                             .Flag(true)
                             .Ue(0)
                             .StopBit()
                             .Take());
}

// The fields marked as the PPS says or the SPS implies are not checked against any parameter set;
// each row must set them to match its sets, because the reader takes them from the sets.
struct SliceFields {
    uint8_t nalType = kTrailR;
    bool first = true;
    uint32_t ppsId = 0;
    bool dependentEnabled = false; // as the PPS says
    bool dependent = false;
    unsigned addressBits = 0; // as the SPS implies
    uint32_t address = 0;
    uint32_t extraBits = 0; // as the PPS says
    uint32_t sliceType = kSliceP;
};

std::vector<uint8_t> Slice(const SliceFields& f)
{
    BitWriter w;
    w.Flag(f.first);
    // IRAP types add no_output_of_prior_pics_flag ahead of the PPS id, so the reader has to know
    // the NAL type before it can find the id.
    if (f.nalType >= kBlaWLp && f.nalType <= 23)
        w.Flag(false); // no_output_of_prior_pics_flag
    w.Ue(f.ppsId);
    // A first segment has address 0 implied and writes neither the dependent flag nor an address.
    if (!f.first) {
        if (f.dependentEnabled)
            w.Flag(f.dependent);
        w.Bits(f.address, f.addressBits);
    }
    // A dependent segment ends here without extra bits or slice_type, since it takes them from the
    // segment before it.
    if (!f.dependent)
        w.Bits(0x5, f.extraBits).Ue(f.sliceType);
    w.Flag(true).Bits(0xA5, 8).StopBit(); // pic_output_flag and the rest, as filler
    return Nal(f.nalType, w.Take());
}

// The delimiter and the prefix SEI are non-VCL units that rows place before the slice for the
// reader to step over.
std::vector<uint8_t> Aud()
{
    return Nal(kAud, BitWriter().Bits(2, 3).StopBit().Take());
}
std::vector<uint8_t> Sei()
{
    return Nal(kPrefixSei, {0x05, 0x02, 0x12, 0x34, 0x80});
}
// A fixed payload shared by all rows; they need a VPS only to be present and passed over.
std::vector<uint8_t> Vps()
{
    return Nal(kVps, {0x0C, 0x01, 0xFF, 0xFF, 0x01, 0x60, 0x00, 0x00});
}

// hvcC with four-byte NAL sizes and one array per parameter set.
std::vector<uint8_t> HvcC(std::initializer_list<std::vector<uint8_t>> parameterSets)
{
    std::vector<uint8_t> out = {0x01, 0x01, 0x60, 0x00, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00, 0x00,
                                0x00, 0x78, 0xF0, 0x00, 0xFC, 0xFD, 0xF8, 0xF8, 0x00, 0x00, 0x0F};
    // numOfArrays: each unit gets an array of its own.
    out.push_back(static_cast<uint8_t>(parameterSets.size()));
    for (const auto& nal : parameterSets) {
        // For layer 0 the first header byte is just the type shifted left once.
        const uint8_t type = static_cast<uint8_t>(nal[0] >> 1);
        // 0x80 sets array_completeness, and numNalus is 1.
        out.insert(out.end(), {static_cast<uint8_t>(0x80 | type), 0x00, 0x01});
        // A 16-bit big-endian length, then the unit as Nal already escaped it.
        out.insert(out.end(), {static_cast<uint8_t>(nal.size() >> 8), static_cast<uint8_t>(nal.size())});
        out.insert(out.end(), nal.begin(), nal.end());
    }
    return out;
}

constexpr FrameTypeInfo kIrap{FrameType::I, true};
constexpr FrameTypeInfo kI{FrameType::I, false};
constexpr FrameTypeInfo kP{FrameType::P, false};
constexpr FrameTypeInfo kB{FrameType::B, false};
constexpr FrameTypeInfo kUnknown{};

// 1920x1080 in 64x64 blocks: 30 x 17 = 510 blocks, a 9-bit address.
constexpr unsigned kHdAddressBits = 9;
// 64x48 in 16x16 blocks: 4 x 3 = 12 blocks, a 4-bit address.
constexpr unsigned kSmallAddressBits = 4;

// No configuration record and no earlier frames, so the parameter sets have to come from this
// Annex B frame.
FrameTypeRow InBand(std::string name, std::vector<uint8_t> frame, FrameTypeInfo expected)
{
    return {std::move(name), CodecId::Hevc, {}, NalFraming::AnnexB, {}, std::move(frame), expected, {}};
}

std::vector<FrameTypeRow> Rows()
{
    const SpsFields hd;
    const SpsFields small{64, 48, 1, 0, 1, 0, false, true}; // 16x16 blocks, a conformance window
    // Three sub-layers with sub-layer profiles enlarge profile_tier_level but keep 1920x1080, so
    // the row's address 509, the last of 510 blocks, still takes 9 bits.
    SpsFields subLayers = hd;
    subLayers.maxSubLayersMinus1 = 2;
    subLayers.subLayerProfiles = true;
    SpsFields chroma444 = hd;
    chroma444.chromaFormat = 3;

    // The PPS always has id 0 and points at SPS 0.
    const auto parameterSets = [](const SpsFields& sps, bool dependent, uint32_t extraBits) {
        return std::vector<std::vector<uint8_t>>{Vps(), Sps(sps), Pps(0, dependent, extraBits)};
    };
    // The slice comes last, after the delimiter, the three parameter sets and an SEI.
    const auto inBand = [](const std::vector<std::vector<uint8_t>>& sets, const std::vector<uint8_t>& slice) {
        return AnnexB({Aud(), sets[0], sets[1], sets[2], Sei(), slice});
    };
    // A later segment whose address is written in addressBits bits.
    const auto notFirst = [](uint32_t sliceType, unsigned addressBits, uint32_t address) {
        SliceFields f;
        f.first = false;
        f.addressBits = addressBits;
        f.address = address;
        f.sliceType = sliceType;
        return f;
    };

    SliceFields dependentB = notFirst(kSliceB, kHdAddressBits, 300);
    dependentB.dependentEnabled = true;
    SliceFields independentInDependentPps = dependentB;
    independentInDependentPps.sliceType = kSliceI;
    SliceFields dependentSegment = dependentB;
    dependentSegment.dependent = true;
    // Five extra bits come before slice_type, and only a PPS declaring five lets the reader skip
    // them.
    SliceFields extraBits = notFirst(kSliceB, kHdAddressBits, 7);
    extraBits.extraBits = 5;
    // A first segment has no address, yet its two extra bits still stand before slice_type.
    SliceFields firstWithExtraBits;
    firstWithExtraBits.extraBits = 2;
    firstWithExtraBits.sliceType = kSliceI;
    // A 24-bit address of zeros before a P slice_type makes 00 00 01 inside the
    // header: the writer escapes it.
    const SpsFields huge{65535, 65535, 1, 0, 1, 0, false, false};
    // With 16x16 blocks, 65535 samples round up to 4096 blocks each way, and 4096 × 4096 = 2^24
    // blocks need a 24-bit address.
    SliceFields escaped = notFirst(kSliceP, 24, 0);
    escaped.extraBits = 4;
    // No PPS with id 5 is written anywhere.
    SliceFields unknownPps;
    unknownPps.ppsId = 5;

    const auto hdSets = parameterSets(hd, false, 0);
    // Takes the fields by value, so {} starts from the defaults: a first segment referring to PPS
    // 0.
    const auto withTypes = [](SliceFields f, uint8_t nalType, uint32_t sliceType) {
        f.nalType = nalType;
        f.sliceType = sliceType;
        return f;
    };

    // Rows expect kUnknown wherever slice_type cannot be had: a reserved type, slice_type 3, a
    // dependent segment with nothing before it, or no PPS to give the extra-bit count.
    std::vector<FrameTypeRow> rows = {
        InBand("IdrIsIrap", inBand(hdSets, Slice(withTypes({}, kIdrWRadl, kSliceI))), kIrap),
        InBand("CraIsIrap", inBand(hdSets, Slice(withTypes({}, kCra, kSliceI))), kIrap),
        InBand("BlaIsIrap", inBand(hdSets, Slice(withTypes({}, kBlaWLp, kSliceI))), kIrap),
        InBand("ReservedIrapIsIrap", inBand(hdSets, Slice(withTypes({}, kReservedIrap, kSliceI))), kIrap),
        InBand("TrailingP", inBand(hdSets, Slice(withTypes({}, kTrailR, kSliceP))), kP),
        InBand("TrailingB", inBand(hdSets, Slice(withTypes({}, kTrailR, kSliceB))), kB),
        InBand("NonIrapISlice", inBand(hdSets, Slice(withTypes({}, kTrailR, kSliceI))), kI),
        InBand("SkippedLeadingB", inBand(hdSets, Slice(withTypes({}, kRaslN, kSliceB))), kB),
        InBand("ReservedNonIrapTypeIsUnknown", inBand(hdSets, Slice(withTypes({}, kReservedVcl, kSliceB))), kUnknown),
        InBand("SliceTypeThreeIsUnknown", inBand(hdSets, Slice(withTypes({}, kTrailR, 3))), kUnknown),
        InBand("FirstSegmentPassesExtraBits", inBand(parameterSets(hd, false, 2), Slice(firstWithExtraBits)), kI),
        InBand("LaterSegmentAddressWidthFromSps", inBand(hdSets, Slice(notFirst(kSliceB, kHdAddressBits, 300))), kB),
        InBand("LaterSegmentAddressWidthFromSmallSps",
               inBand(parameterSets(small, false, 0), Slice(notFirst(kSliceB, kSmallAddressBits, 11))), kB),
        InBand("SpsWithSubLayerProfiles",
               inBand(parameterSets(subLayers, false, 0), Slice(notFirst(kSliceB, kHdAddressBits, 509))), kB),
        InBand("SpsWithSeparateColourPlaneFlag",
               inBand(parameterSets(chroma444, false, 0), Slice(notFirst(kSliceP, kHdAddressBits, 1))), kP),
        InBand("IndependentSegmentWhereDependentAllowed",
               inBand(parameterSets(hd, true, 0), Slice(independentInDependentPps)), kI),
        InBand("DependentSegmentFirstIsUnknown", inBand(parameterSets(hd, true, 0), Slice(dependentSegment)), kUnknown),
        InBand("ExtraSliceHeaderBits", inBand(parameterSets(hd, false, 5), Slice(extraBits)), kB),
        InBand("EscapeInsideSliceHeader", inBand(parameterSets(huge, false, 4), Slice(escaped)), kP),
        InBand("UnknownPpsIsUnknown", inBand(hdSets, Slice(unknownPps)), kUnknown),
        InBand("NoParameterSetsIsUnknown", AnnexB({Aud(), Slice(withTypes({}, kTrailR, kSliceB))}), kUnknown),
        InBand("OtherLayerSliceSkipped",
               AnnexB({Vps(), Sps(hd), Pps(0, false, 0), Nal(kTrailR, {0x80, 0x00}, 1), Slice({})}), kP),
    };
    // Parameter sets from an hvcC record, slices length-prefixed.
    rows.push_back({"HvcCParameterSets",
                    CodecId::Hevc,
                    HvcC({Vps(), Sps(hd), Pps(0, true, 3)}),
                    NalFraming::LengthPrefixed,
                    {},
                    LengthPrefixed({Slice([&] {
                                       // Matches the record's PPS: dependent segments enabled and
                                       // three extra bits, with the dependent flag cleared.
                                       SliceFields f = independentInDependentPps;
                                       f.extraBits = 3;
                                       f.sliceType = kSliceB;
                                       return f;
                                   }())},
                                   4),
                    kB,
                    {}});
    // Parameter sets in an earlier frame serve later ones.
    rows.push_back({"ParameterSetsFromAnEarlierFrame",
                    CodecId::Hevc,
                    {},
                    NalFraming::AnnexB,
                    {AnnexB({Vps(), Sps(hd), Pps(0, false, 0), Slice(withTypes({}, kIdrWRadl, kSliceI))})},
                    AnnexB({Slice(notFirst(kSliceP, kHdAddressBits, 44))}),
                    kP,
                    {}});
    return rows;
}

} // namespace

// Each row becomes one case of the shared FrameTypeTable suite.
INSTANTIATE_TEST_SUITE_P(Hevc, FrameTypeTable, testing::ValuesIn(Rows()), RowName);
