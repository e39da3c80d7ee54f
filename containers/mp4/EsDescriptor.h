#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The decoder specific information of an esds box (ISO/IEC 14496-1
// ES_Descriptor → DecoderConfigDescriptor → DecoderSpecificInfo): for MPEG-4
// visual streams, the VOL and what precedes it. None where the box holds none
// or its descriptors run past it.
std::optional<std::span<const uint8_t>> DecoderSpecificInfo(std::span<const uint8_t> esds);
