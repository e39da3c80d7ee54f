#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads an FLV file by walking its tags. It holds a video and an audio stream
// at most, declared in the order their first tags come (the header's flags
// are not believed: the tags say what is there). Every coded picture is a
// video frame (sequence headers, ends and commands are not), its size the
// tag's data after the video header; picture size and nominal rate come from
// onMetaData where the file has one. Every audio tag with sound after its
// header is a packet, a key packet (AAC's sequence header is its config, not a
// packet); the stream's codec, rate and channels are its first tag's, or AAC's
// config's. Times are the tags' milliseconds. Only the stream picked (or,
// where `options` asks, every stream) has its frames read.
ReadResult ReadFlv(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
