#pragma once

#include "containers/common/OpenError.h"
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
