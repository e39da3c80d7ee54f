/*
 * Walks a VC-1 advanced-profile frame's start codes, and the first relevant code decides the
 * result. A sequence header or entry point before any frame start code marks a place where
 * decoding can start, with the picture type left Unknown.
 */
#include "codecs/Vc1FrameType.h"

#include "codecs/StartCodes.h"

namespace {

constexpr uint8_t kFrameCode = 0x0D, kEntryPointCode = 0x0E, kSequenceHeaderCode = 0x0F;

} // namespace

FrameTypeInfo ReadVc1FrameType(std::span<const uint8_t> frame)
{
    StartCodeWalker walker(frame);
    StartCodeUnit unit;
    while (walker.Next(unit)) {
        if (unit.Code() == kSequenceHeaderCode || unit.Code() == kEntryPointCode)
            return {FrameType::Unknown, true};
        // A frame start code met first means no header opens the frame, so the result is the
        // default.
        if (unit.Code() == kFrameCode)
            return {};
    }
    return {};
}
