#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads the video stream of an FLV file by walking its tags: every coded
// picture becomes a frame (sequence headers, ends and commands do not), its
// size the tag's data after the video header. Picture size and nominal rate
// come from onMetaData where the file has one. FLV holds one video stream:
// any `videoStream` but 0 is NoVideoStream.
ReadResult ReadFlv(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
