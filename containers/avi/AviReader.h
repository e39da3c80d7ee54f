#pragma once

#include "base/ByteSource.h"
#include "containers/avi/AviLayout.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// One stream of an AVI file: its header as the file states it, and the
// stream in the neutral model (a video stream at one tick a frame in the time
// base dwScale / dwRate), with its frames where they were asked for.
struct AviStream {
    AviStreamInfo info{};
    ParsedStream stream;
};

// Every stream of an AVI file, in strl order.
struct ParsedAvi {
    std::vector<AviStream> streams;
    bool cut = false; // the file ends before its RIFF parts say
};

// Which streams' frames to read, one flag a stream, told the kinds of all
// the file's streams in strl order.
using AviStreamChoice = std::function<std::vector<bool>(std::span<const StreamKind> kinds)>;

// Reads the header list, and the frames of each stream `choose` asks for,
// each from the best index that reads without damage (OpenDML, idx1, a walk
// over movi). kAviErrNotAvi when the bytes are not a RIFF AVI file,
// kAviErrDamaged when they are but hold no header list.
[[nodiscard]] AviResult ReadAviStreams(const ByteSource& file, const ReadOptions& options,
                                       const AviStreamChoice& choose, ParsedAvi& avi);

// The stream `pick` names, as the other readers give theirs: a video
// stream's frames, an audio stream's packets (each a key packet).
ReadResult ReadAvi(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});

// How the frames were learned, in the neutral model's words: a stream
// without any source counts as scanned.
FrameIndexKind IndexKindOf(IndexSource source);

// The kind of an AVI stream from its header's type.
StreamKind AviStreamKind(const AviStreamInfo& info);
