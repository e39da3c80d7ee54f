/*
 * Each codec's judge looks at one unit that the walker gives, starting with the byte after its
 * start code. The units are judged in order, and the first unit that is not ReadOn decides.
 * Parameter sets, SEI and other headers read on to the picture or slice behind them.
 */
#include "containers/mpegts/FrameStartKey.h"

#include "codecs/StartCodes.h"

namespace {

enum class Verdict { Key, NotKey, ReadOn };

Verdict H264Unit(std::span<const uint8_t> unit)
{
    // Types 1 to 4 are slices other than IDR. Any other type, such as 7 (SPS) or 9 (AUD), reads
    // on.
    constexpr uint8_t kSliceLast = 4, kIdrSlice = 5;
    const uint8_t type = unit[0] & 0x1F;
    if (type == kIdrSlice)
        return Verdict::Key;
    return type >= 1 && type <= kSliceLast ? Verdict::NotKey : Verdict::ReadOn;
}

Verdict HevcUnit(std::span<const uint8_t> unit)
{
    constexpr uint8_t kIrapFirst = 16, kIrapLast = 23, kVclEnd = 32;
    // The type is bits 1 to 6 of the first byte. For example, 0x26 gives 19, an IRAP and so a key
    // frame, and 0x40 gives 32, a VPS, which reads on.
    const uint8_t type = unit[0] >> 1 & 0x3F;
    if (type >= kIrapFirst && type <= kIrapLast)
        return Verdict::Key;
    return type < kVclEnd ? Verdict::NotKey : Verdict::ReadOn;
}

Verdict MpegVideoUnit(std::span<const uint8_t> unit)
{
    constexpr uint8_t kPictureStart = 0x00, kIntraPicture = 1;
    if (unit[0] != kPictureStart)
        return Verdict::ReadOn;
    // temporal_reference (10 bits), then picture_coding_type (3 bits)
    if (unit.size() < 3)
        return Verdict::NotKey;
    return (unit[2] >> 3 & 0x07) == kIntraPicture ? Verdict::Key : Verdict::NotKey;
}

Verdict Mpeg4Unit(std::span<const uint8_t> unit)
{
    constexpr uint8_t kVopStart = 0xB6, kIntraVop = 0;
    if (unit[0] != kVopStart)
        return Verdict::ReadOn;
    if (unit.size() < 2)
        return Verdict::NotKey;
    // vop_coding_type is the top 2 bits of the byte after the code. 0x40 gives 1, a P-VOP.
    return unit[1] >> 6 == kIntraVop ? Verdict::Key : Verdict::NotKey;
}

Verdict Vc1Unit(std::span<const uint8_t> unit)
{
    constexpr uint8_t kFrame = 0x0D, kEntryPoint = 0x0E, kSequenceHeader = 0x0F;
    // Any start code other than these three reads on.
    if (unit[0] == kSequenceHeader || unit[0] == kEntryPoint)
        return Verdict::Key;
    return unit[0] == kFrame ? Verdict::NotKey : Verdict::ReadOn;
}

} // namespace

bool FrameStartIsKey(CodecId codec, std::span<const uint8_t> start)
{
    Verdict (*judge)(std::span<const uint8_t>) = nullptr;
    switch (codec) {
    case CodecId::H264: judge = H264Unit; break;
    case CodecId::Hevc: judge = HevcUnit; break;
    case CodecId::Mpeg1:
    case CodecId::Mpeg2: judge = MpegVideoUnit; break;
    case CodecId::Mpeg4Part2: judge = Mpeg4Unit; break;
    case CodecId::Vc1: judge = Vc1Unit; break;
    // Codecs without a judge never count as key.
    default: return false;
    }
    StartCodeWalker walker(start);
    StartCodeUnit unit;
    while (walker.Next(unit)) {
        const Verdict verdict = judge(unit.bytes);
        if (verdict != Verdict::ReadOn)
            return verdict == Verdict::Key;
    }
    // Bytes that hold only units that read on, or no unit at all, are not key.
    return false;
}
