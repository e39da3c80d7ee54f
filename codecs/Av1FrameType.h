#pragma once

#include "codecs/FrameType.h"

#include <cstdint>
#include <optional>
#include <span>

// AV1: the type of the first shown frame of a temporal unit, from its frame
// header OBU or frame OBU (KEY and INTRA_ONLY are I, INTER and SWITCH are P).
// Hidden frames before it are passed over while their OBU sizes lead on
// within the bytes given. The frame header's first bits depend on the
// sequence header's reduced_still_picture_header, taken from the av1C record
// or in band; until one is met frames read as unknown. A frame that shows an
// earlier one (show_existing_frame) codes no picture and reads as unknown.
class Av1FrameTypes {
public:
    // av1C: four bytes of fields, then the configuration OBUs.
    explicit Av1FrameTypes(std::span<const uint8_t> av1C);
    FrameTypeInfo Read(std::span<const uint8_t> temporalUnit);

private:
    // Walks OBUs, remembering sequence headers, to the first shown frame.
    FrameTypeInfo Walk(std::span<const uint8_t> obus);

    std::optional<bool> m_reducedStillPictureHeader;
};
