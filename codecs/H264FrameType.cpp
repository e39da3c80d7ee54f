#include "codecs/H264FrameType.h"

#include "codecs/BitReader.h"
#include "codecs/NalUnits.h"
#include "base/ByteCursor.h"

namespace {

constexpr uint8_t kNalTypeMask = 0x1F;
constexpr uint8_t kSliceNonIdr = 1;
constexpr uint8_t kSlicePartitionA = 2; // its header is a whole slice header
constexpr uint8_t kSliceIdr = 5;

constexpr uint32_t kSliceTypeCount = 5; // 5..9 repeat 0..4, meaning "all slices of the picture alike"
constexpr uint32_t kMaxSliceType = 9;

FrameType TypeOfSlice(uint32_t sliceType)
{
    switch (sliceType % kSliceTypeCount) {
    case 0: // P
    case 3: // SP: predicted, switching
        return FrameType::P;
    case 1: return FrameType::B;
    default: // 2 I, 4 SI
        return FrameType::I;
    }
}

// avcC: version, profile, compatibility, level, then six reserved bits and
// lengthSizeMinusOne.
constexpr size_t kAvcCLengthByteOffset = 4;
constexpr uint8_t kLengthSizeMinusOneMask = 0x03;

} // namespace

unsigned H264NalLengthBytes(std::span<const uint8_t> avcC)
{
    ByteCursor c(avcC);
    uint8_t lengthByte;
    if (!c.Skip(kAvcCLengthByteOffset) || !c.ReadU8(lengthByte))
        return 0;
    const unsigned bytes = (lengthByte & kLengthSizeMinusOneMask) + 1u;
    return IsValidNalLengthBytes(bytes) ? bytes : 0;
}

FrameTypeInfo ReadH264FrameType(std::span<const uint8_t> frame, NalFraming framing, unsigned nalLengthBytes)
{
    NalWalker walker(frame, framing, nalLengthBytes);
    std::span<const uint8_t> nal;
    while (walker.Next(nal)) {
        if (nal.empty())
            continue;
        const uint8_t nalType = nal[0] & kNalTypeMask;
        if (nalType != kSliceNonIdr && nalType != kSlicePartitionA && nalType != kSliceIdr)
            continue;
        // first_mb_in_slice, then slice_type. Only an IDR starts a GOP: an I
        // slice with a recovery point may still lean on earlier pictures.
        BitReader bits(nal.subspan(1), BitReader::Escapes::Remove);
        uint32_t firstMb, sliceType;
        if (!bits.ReadUe(firstMb) || !bits.ReadUe(sliceType) || sliceType > kMaxSliceType)
            return {};
        return {TypeOfSlice(sliceType), nalType == kSliceIdr};
    }
    return {};
}
