#pragma once

#include "base/ByteSource.h"
#include "base/OpenError.h"
#include "containers/common/ParsedVideo.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <memory>

// The one place a video file is opened: the reader is chosen by the file's
// first bytes, never by its name.
struct OpenedVideo {
    std::unique_ptr<IVideoStream> stream; // null when the file cannot be read
    OpenFailure failure; // why, when it cannot
};

// videoStream: the N-th video stream of the file, 0 for the first.
// frameTypes: read each frame's first bytes for its type (a read a frame);
// without it only the container's tables are read. progress: told how far the
// typing is; when it stops it, the stream's types are unfinished (those
// frames have none), which only the caller that stopped it knows.
OpenedVideo OpenVideo(const char* path, uint32_t videoStream = 0, bool frameTypes = false,
                      const ReadProgress& progress = {});

// The same for bytes that are no file on disk (memory, in tests and fuzzing):
// every container is read by its reader of the neutral model.
OpenedVideo OpenVideo(const ByteSource& source, uint32_t videoStream = 0, bool frameTypes = false,
                      const ReadProgress& progress = {});
