#pragma once

#include "base/ByteSource.h"
#include "base/OpenError.h"
#include "containers/common/ParsedStream.h"
#include "video/VideoStream.h"

#include <cstdint>
#include <memory>
#include <vector>

// The one place a video file is opened: the reader is chosen by the file's
// first bytes, never by its name.
struct OpenedVideo {
    std::unique_ptr<IVideoStream> stream; // null when the file cannot be read
    OpenFailure failure; // why, when it cannot
    // What the file declares of each of its streams, in the container's
    // order, as far as its headers could be read (also when the stream
    // asked for is not among them); frame counts are not known here.
    std::vector<VideoStreamInfo> streams;
};

// Every stream of one file with its frames, for the figures of the whole file.
struct OpenedFile {
    std::vector<std::unique_ptr<IVideoStream>> streams; // in the container's order; empty when it cannot be read
    OpenFailure failure;
    uint64_t bytes = 0; // the file's size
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

// Every stream of the file at `path`, each with its frames (no frame types).
OpenedFile OpenEveryStream(const char* path);
