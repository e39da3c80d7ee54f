#pragma once

#include "codecs/FrameType.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Each frame's type of the N-th video stream of the file at `path`, in the
// stream's frame order, from an open of the file of its own (OpenVideo with
// frame types), so that it may run beside a stream already open. None when
// progress stops it or the file cannot be opened again.
std::optional<std::vector<FrameType>> ReadStreamFrameTypes(const std::string& path, uint32_t videoStream,
                                                           const ReadProgress& progress);
