#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads the `videoStream`-th video track (0 = the first) of an MP4, MOV, 3GP
// or M4V file from its sample tables, or from its movie fragments, never from
// its frame data.
ReadResult ReadMp4(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
