// Hand-made Sorenson H.263, H.263 and VP6 frames, the intra-only codecs and
// the codecs not parsed.
#include "tests/codecs/BitWriter.h"
#include "tests/codecs/FrameTypeTable.h"

namespace {

constexpr FrameTypeInfo kKey{FrameType::I, true};
constexpr FrameTypeInfo kP{FrameType::P, false};
constexpr FrameTypeInfo kUnknown{};

// Sorenson picture header; sizes 0 and 1 carry a custom width and height.
std::vector<uint8_t> SorensonFrame(uint32_t pictureType, uint32_t sizeCode, uint32_t version = 0)
{
    BitWriter w;
    // A 17-bit one is sixteen zeros then a one, the start code; then come the 5-bit version, an
    // 8-bit field and the 3-bit size code.
    w.Bits(1, 17).Bits(version, 5).Bits(0x81, 8).Bits(sizeCode, 3);
    // Only size codes 0 and 1 add fields: 8-bit width and height (64×48) or 16-bit ones (640×480).
    if (sizeCode == 0)
        w.Bits(64, 8).Bits(48, 8);
    else if (sizeCode == 1)
        w.Bits(640, 16).Bits(480, 16);
    w.Bits(pictureType, 2).Flag(false).Bits(5, 5).Flag(false).StopBit();
    return w.Take();
}

// H.263 baseline picture header at sub-QCIF.
std::vector<uint8_t> H263Frame(bool inter, uint32_t sourceFormat = 1)
{
    // A 22-bit 0x20 is sixteen zeros then 100000, the H.263 picture start code; sourceFormat sits
    // in the 3 bits just before the inter flag.
    return BitWriter()
        .Bits(0x20, 22)
        .Bits(0x42, 8)
        .Bits(2, 2)
        .Bits(0, 3)
        .Bits(sourceFormat, 3)
        .Flag(inter)
        .Bits(0, 4)
        .Bits(8, 5)
        .Flag(false)
        .StopBit()
        .Take();
}

std::vector<FrameTypeRow> Rows()
{
    // Every row uses Annex B framing with no config, earlier frames or tail, so rows differ only
    // in codec and frame bytes.
    const auto row = [](std::string name, CodecId codec, std::vector<uint8_t> frame, FrameTypeInfo expected) {
        return FrameTypeRow{std::move(name), codec, {}, NalFraming::AnnexB, {}, std::move(frame), expected, {}};
    };
    return {
        row("SorensonIntraCustom8BitSize", CodecId::SorensonH263, SorensonFrame(0, 0), kKey),
        row("SorensonInterCustom16BitSize", CodecId::SorensonH263, SorensonFrame(1, 1), kP),
        row("SorensonDisposableInterIsP", CodecId::SorensonH263, SorensonFrame(2, 3, 1), kP),
        row("SorensonTypeThreeIsUnknown", CodecId::SorensonH263, SorensonFrame(3, 2), kUnknown),
        row("SorensonReservedSizeIsUnknown", CodecId::SorensonH263, SorensonFrame(0, 7), kUnknown),
        row("SorensonBadVersionIsUnknown", CodecId::SorensonH263, SorensonFrame(0, 2, 2), kUnknown),
        row("SorensonNoStartCodeIsUnknown", CodecId::SorensonH263, {0x00, 0x00, 0x01, 0x00, 0x00}, kUnknown),
        row("H263Intra", CodecId::H263, H263Frame(false), kKey),
        row("H263Inter", CodecId::H263, H263Frame(true, 3), kP),
        row("H263ExtendedTypeIsUnknown", CodecId::H263, H263Frame(false, 7), kUnknown),
        // VP6 in FLV: the adjustment byte, then the frame whose top bit is the type.
        row("Vp6Key", CodecId::Vp6, {0x00, 0x54, 0x00, 0x10, 0x08}, kKey),
        row("Vp6Inter", CodecId::Vp6, {0x00, 0xD4, 0x21}, kP),
        row("Vp6AdjustmentByteIsNotTheFrame", CodecId::Vp6, {0x80, 0x54, 0x00}, kKey),
        row("Vp6AlphaSkipsAlphaOffset", CodecId::Vp6Alpha, {0x00, 0x00, 0x01, 0x80, 0xD4, 0x21}, kP),
        row("Vp6AlphaKey", CodecId::Vp6Alpha, {0x00, 0x80, 0x80, 0x80, 0x54, 0x00}, kKey),
        row("Vp6AdjustmentOnlyIsUnknown", CodecId::Vp6, {0x00}, kUnknown),
        row("MjpegIsAlwaysI", CodecId::Mjpeg, {0xFF, 0xD8}, kKey),
        row("ProResIsAlwaysI", CodecId::ProRes, {}, kKey),
        row("DnxhdIsAlwaysI", CodecId::Dnxhd, {0x00}, kKey),
        row("RawIsAlwaysI", CodecId::Raw, {0x10, 0x20}, kKey),
        row("HuffYuvIsAlwaysI", CodecId::HuffYuv, {0x10}, kKey),
        row("Ffv1IsAlwaysI", CodecId::Ffv1, {0x10}, kKey),
        row("CineFormIsAlwaysI", CodecId::CineForm, {0x10}, kKey),
        row("CinepakIsUnknown", CodecId::Cinepak, {0x00, 0x00, 0x00, 0x20, 0x00, 0x40, 0x00, 0x30, 0x00, 0x01},
            kUnknown),
        row("Vc1IsUnknown", CodecId::Vc1, {0x00, 0x00, 0x01, 0x0D, 0x00}, kUnknown),
        row("UnknownCodecIsUnknown", CodecId::Unknown, {0x00, 0x00, 0x01, 0xB6, 0x00}, kUnknown),
    };
}

} // namespace

// Each row also goes through FrameTypeTable's prefix test, which for the empty ProRes frame checks
// no cut at all.
INSTANTIATE_TEST_SUITE_P(FlvAndIntra, FrameTypeTable, testing::ValuesIn(Rows()), RowName);
