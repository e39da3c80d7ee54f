#pragma once

#include "base/ByteSource.h"
#include "base/OpenError.h"
#include "containers/common/ParsedStream.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <memory>

// The one place a video file is opened: the reader is chosen by the file's
// first bytes, never by its name.
struct OpenedVideo {
    std::unique_ptr<IVideoStream> stream; // null when the file cannot be read
    OpenFailure failure; // why, when it cannot
};

// pick: which stream of the file; a bare number N is its N-th video stream.
// frameTypes: read each frame's first bytes for its type (a read a frame);
// without it only the container's tables are read. progress: told how far the
// typing is; when it stops it, the stream's types are unfinished (those
// frames have none), which only the caller that stopped it knows.
OpenedVideo OpenVideo(const char* path, const StreamPick& pick = {}, bool frameTypes = false,
                      const ReadProgress& progress = {});

// The same for bytes that are no file on disk (memory, in tests and fuzzing):
// every container is read by its reader of the neutral model.
OpenedVideo OpenVideo(const ByteSource& source, const StreamPick& pick = {}, bool frameTypes = false,
                      const ReadProgress& progress = {});
