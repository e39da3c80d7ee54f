#pragma once

#include "codecs/FrameType.h"

#include <cstdint>
#include <span>

// VC-1 advanced profile, its units behind start codes: decoding can start at
// a frame that a sequence header or an entry point opens, the first of the
// three met deciding. The picture type itself is not read: Unknown.
FrameTypeInfo ReadVc1FrameType(std::span<const uint8_t> frame);
