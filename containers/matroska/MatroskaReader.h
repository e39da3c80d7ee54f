#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads a Matroska or WebM file: the EBML header, the segment's Info and
// Tracks, which declare every stream in track order, then every cluster's
// block headers for the track `pick` names (and every track's, where
// `options` asks); frame data are skipped.
//
// Times are in ticks of the segment's TimestampScale. Video blocks carry
// presentation times only; decode times follow the rule in BlockFrames.h.
// Other tracks' packets are timed as TrackBlocks.h says. The container
// promises no frame count, so headerFrames stays 0; a file that ends inside an
// element is cut, and only the complete frames before it count.
ReadResult ReadMatroska(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
