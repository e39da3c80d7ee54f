#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads the `videoStream`-th video track (0 = the first) of a Matroska or WebM
// file: the EBML header, the segment's Info and Tracks, then every cluster's
// block headers; frame data are skipped.
//
// Times are in ticks of the segment's TimestampScale. Blocks carry
// presentation times only; decode times follow the rule in BlockFrames.h. The
// container promises no frame count, so headerFrames stays 0; a file that ends
// inside an element is cut, and only the complete frames before it count.
ReadResult ReadMatroska(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
