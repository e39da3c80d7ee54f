// Hand-made H.264 access units: each slice type, what may come before the
// first slice, escapes inside the slice header and every framing.
#include "tests/codecs/BitWriter.h"
#include "tests/codecs/FrameTypeTable.h"
#include "tests/codecs/NalFraming.h"

#include <algorithm>

namespace {

constexpr uint8_t kNalRefIdc = 0x60;
constexpr uint8_t kNonIdr = 1, kPartitionA = 2, kIdr = 5, kSei = 6, kSps = 7, kPps = 8, kAud = 9;

std::vector<uint8_t> Nal(uint8_t type, const std::vector<uint8_t>& payload)
{
    return Concat({{static_cast<uint8_t>(kNalRefIdc | type)}, Escape(payload)});
}

std::vector<uint8_t> Slice(uint8_t nalType, uint32_t sliceType, uint32_t firstMb = 0)
{
    // first_mb_in_slice, slice_type, pic_parameter_set_id, frame_num (4 bits), then some slice data.
    return Nal(nalType, BitWriter().Ue(firstMb).Ue(sliceType).Ue(0).Bits(0, 4).Bytes({0xA5, 0x5A}).StopBit().Take());
}

std::vector<uint8_t> Aud()
{
    return Nal(kAud, BitWriter().Bits(7, 3).StopBit().Take());
}
std::vector<uint8_t> Sps()
{
    return Nal(kSps, {0x64, 0x00, 0x0A, 0xAC, 0x72, 0x84, 0x44, 0x26, 0x84});
}
std::vector<uint8_t> Pps()
{
    return Nal(kPps, {0xE8, 0x43, 0x8F, 0x13, 0x21, 0x30});
}
// A recovery point SEI: payload type 6, size 1, recovery_frame_cnt 0 and flags.
std::vector<uint8_t> RecoveryPointSei()
{
    return Nal(kSei, {0x06, 0x01, 0x84, 0x80});
}

// avcC with the given NAL size width and no parameter sets.
std::vector<uint8_t> AvcC(unsigned lengthBytes)
{
    return {0x01, 0x64, 0x00, 0x0A, static_cast<uint8_t>(0xFC | (lengthBytes - 1)), 0xE0, 0x00};
}

// first_mb_in_slice with 23 leading zeros codes as 00 00 01 ..., which the
// writer must escape; slice_type follows the escape.
constexpr uint32_t kFirstMbNeedingEscape = (1u << 23) - 1;

constexpr FrameTypeInfo kIdrPicture{FrameType::I, true};
constexpr FrameTypeInfo kI{FrameType::I, false};
constexpr FrameTypeInfo kP{FrameType::P, false};
constexpr FrameTypeInfo kB{FrameType::B, false};
constexpr FrameTypeInfo kUnknown{};

FrameTypeRow AnnexBRow(std::string name, std::vector<uint8_t> frame, FrameTypeInfo expected)
{
    return {std::move(name), CodecId::H264, {}, NalFraming::AnnexB, {}, std::move(frame), expected, {}};
}

FrameTypeRow PrefixedRow(std::string name, unsigned lengthBytes, std::vector<uint8_t> frame, FrameTypeInfo expected)
{
    return {std::move(name),
            CodecId::H264,
            AvcC(lengthBytes),
            NalFraming::LengthPrefixed,
            {},
            std::move(frame),
            expected,
            {}};
}

std::vector<FrameTypeRow> Rows()
{
    std::vector<uint8_t> cutSlice = Slice(kNonIdr, 0);
    cutSlice.resize(1); // the NAL header alone
    return {
        AnnexBRow("IdrAfterDelimiterAndParameterSets", AnnexB({Aud(), Sps(), Pps(), Slice(kIdr, 7)}), kIdrPicture),
        AnnexBRow("NonIdrISliceStartsNoGop", AnnexB({Aud(), Slice(kNonIdr, 2)}), kI),
        AnnexBRow("RecoveryPointSeiStartsNoGop", AnnexB({Aud(), RecoveryPointSei(), Slice(kNonIdr, 7)}), kI),
        AnnexBRow("PSlice", AnnexB({Slice(kNonIdr, 0)}), kP),
        AnnexBRow("PSliceAllAlike", AnnexB({Slice(kNonIdr, 5)}), kP),
        AnnexBRow("BSlice", AnnexB({Slice(kNonIdr, 1)}), kB),
        AnnexBRow("BSliceAllAlike", AnnexB({Aud(), RecoveryPointSei(), Slice(kNonIdr, 6)}), kB),
        AnnexBRow("SpSliceIsP", AnnexB({Slice(kNonIdr, 3)}), kP),
        AnnexBRow("SiSliceIsI", AnnexB({Slice(kNonIdr, 9)}), kI),
        AnnexBRow("DataPartitionAHoldsTheSliceHeader", AnnexB({Slice(kPartitionA, 1)}), kB),
        AnnexBRow("ThreeByteStartCodes", AnnexB({Aud(), Sps(), Pps(), Slice(kIdr, 2)}, false), kIdrPicture),
        AnnexBRow("EscapeInsideSliceHeader", AnnexB({Slice(kNonIdr, 1, kFirstMbNeedingEscape)}), kB),
        AnnexBRow("FirstOfSeveralSlicesDecides",
                  AnnexB({Slice(kNonIdr, 0), Slice(kNonIdr, 2, 20), Slice(kNonIdr, 1, 40)}), kP),
        AnnexBRow("SliceTypeAboveNineIsUnknown", AnnexB({Slice(kNonIdr, 10)}), kUnknown),
        AnnexBRow("NoSliceIsUnknown", AnnexB({Aud(), Sps(), Pps()}), kUnknown),
        AnnexBRow("SliceCutAfterItsHeaderByteIsUnknown", AnnexB({cutSlice}), kUnknown),
        AnnexBRow("NoStartCodeIsUnknown", Slice(kIdr, 7), kUnknown),
        // AVI files remuxed from MP4 keep its four-byte lengths where start codes belong.
        AnnexBRow("FourByteLengthsWhereStartCodesBelong", LengthPrefixed({Aud(), Sps(), Pps(), Slice(kIdr, 7)}, 4),
                  kIdrPicture),
        AnnexBRow("ExtraLeadingZerosBeforeAStartCode", Concat({{0x00, 0x00}, AnnexB({Slice(kNonIdr, 1)})}), kB),
        AnnexBRow("LengthLongerThanTheFrameIsNoPrefix", Concat({{0x00, 0x10, 0x00, 0x00}, Slice(kNonIdr, 0)}),
                  kUnknown),
        PrefixedRow("OneByteLengths", 1, LengthPrefixed({Sps(), Pps(), Slice(kIdr, 7)}, 1), kIdrPicture),
        PrefixedRow("TwoByteLengths", 2, LengthPrefixed({RecoveryPointSei(), Slice(kNonIdr, 6)}, 2), kB),
        PrefixedRow("FourByteLengths", 4, LengthPrefixed({Aud(), Slice(kNonIdr, 0)}, 4), kP),
        PrefixedRow("EscapeInsideSliceHeaderPrefixed", 4, LengthPrefixed({Slice(kNonIdr, 2, kFirstMbNeedingEscape)}, 4),
                    kI),
        // An AVI labelled with MP4's code that holds start codes after all.
        PrefixedRow("StartCodesWhereLengthsBelong", 4, AnnexB({Aud(), Slice(kNonIdr, 1)}), kB),
        // The size claims more than the frame's first bytes hold: the unit is read as far as it goes.
        PrefixedRow("LengthRunningPastTheBytesGiven", 4, Concat({{0x00, 0x00, 0x40, 0x00}, Slice(kNonIdr, 1)}), kB),
    };
}

} // namespace

INSTANTIATE_TEST_SUITE_P(H264, FrameTypeTable, testing::ValuesIn(Rows()), RowName);

TEST(H264Fixture, EscapeRowReallyHoldsAnEscape)
{
    const std::vector<uint8_t> slice = Slice(kNonIdr, 1, kFirstMbNeedingEscape);
    const std::vector<uint8_t> escape = {0x00, 0x00, 0x03};
    EXPECT_NE(std::search(slice.begin(), slice.end(), escape.begin(), escape.end()), slice.end());
}
