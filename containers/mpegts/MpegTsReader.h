#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads an MPEG transport stream (188-byte packets, or 192 with M2TS's
// timestamps): the first program of the PAT, the `videoStream`-th video
// stream of its PMT, and every PES packet of that stream as a frame, in
// ticks of 90 kHz. The whole file is read, in large sequential blocks.
//
// The tables are read first; the frames are then read from the file's start,
// so a PMT that comes late loses none.
//
// Fails with NotVideo when the bytes are not packets, Damaged when no PAT or
// PMT can be read, NoVideoStream when the PMT lists no such video stream or no
// packet of its PID is in the file.
ReadResult ReadMpegTs(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
