#pragma once

#include "base/ByteSource.h"
#include "containers/avi/AviLayout.h"
#include "containers/common/ParsedVideo.h"

#include <cstdint>
#include <optional>
#include <vector>

// One stream of an AVI file: its headers as the file states them and, for a
// video stream, its frames in the neutral model (one tick a frame, in the
// time base dwScale / dwRate).
struct AviStream {
    AviStreamInfo info{};
    std::optional<ParsedVideo> video; // for video streams only
};

// Every stream of an AVI file, in strl order.
struct ParsedAvi {
    std::vector<AviStream> streams;
    bool cut = false; // the file ends before its RIFF parts say
};

// Reads the header list and the frames of every video stream, each from the
// best index that reads without damage (OpenDML, idx1, a walk over movi).
// kAviErrNotAvi when the bytes are not a RIFF AVI file, kAviErrDamaged when
// they are but hold no header list.
[[nodiscard]] AviResult ReadAviStreams(const ByteSource& file, const ReadOptions& options, ParsedAvi& avi);

// The `videoStream`-th video stream of an AVI file, as the other readers give theirs.
ReadResult ReadAvi(const ByteSource& file, uint32_t videoStream, const ReadOptions& options = {});
