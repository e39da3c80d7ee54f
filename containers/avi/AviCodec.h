#pragma once

#include "containers/common/Codec.h"

#include <cstdint>

// The codec of an AVI video stream from its header's handler and its format's
// compression code.
Codec AviStreamCodec(uint32_t handler, uint32_t compression);
