#include "codecs/MpegVideoFrameType.h"

#include "codecs/BitReader.h"
#include "codecs/StartCodes.h"

namespace {

constexpr uint8_t kPictureCode = 0x00;
constexpr unsigned kTemporalReferenceBits = 10;
constexpr uint32_t kPictureI = 1;
constexpr uint32_t kPictureP = 2;
constexpr uint32_t kPictureB = 3;
// MPEG-1's DC intra-coded picture: coded from itself alone, so decoding can
// start there as at an I picture.
constexpr uint32_t kPictureD = 4;

} // namespace

FrameTypeInfo ReadMpegVideoFrameType(std::span<const uint8_t> frame)
{
    StartCodeWalker walker(frame);
    StartCodeUnit unit;
    while (walker.Next(unit)) {
        if (unit.Code() != kPictureCode)
            continue;
        BitReader bits(unit.Payload());
        uint32_t codingType;
        // A picture header too short to hold its type gives unknown. Later start codes are not
        // searched.
        if (!bits.Skip(kTemporalReferenceBits) || !bits.ReadBits(3, codingType))
            return {};
        switch (codingType) {
        case kPictureI:
        case kPictureD: return {FrameType::I, true};
        case kPictureP: return {FrameType::P, false};
        case kPictureB: return {FrameType::B, false};
        // Coding types 0 and 5 to 7 give unknown.
        default: return {};
        }
    }
    return {};
}
