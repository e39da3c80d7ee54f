#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads an MPEG transport stream (188-byte packets, or 192 with M2TS's
// timestamps): every stream of every program the PAT names, declared in
// ffprobe's order (see TsTables), and the packets of the stream `pick` names
// (of every stream with ReadOptions::everyStream), in ticks of 90 kHz. Video
// PES packets are frames; audio whose frames carry their own headers is
// parted into those frames; other streams give a packet per PES, SCTE-35 one
// per section. Time is carried across wraps and jumps (see TimeCarrier). The
// whole file is read, in large sequential blocks; only the packets of the
// streams asked for are collected.
//
// The tables are read first; the frames are then read from the file's start,
// so a PMT that comes late loses none.
//
// Fails with NotVideo when the bytes are not packets, Damaged when no PAT or
// PMT can be read, NoVideoStream (the streams still declared) when no stream
// answers the pick or no packet of its PID is in the file.
ReadResult ReadMpegTs(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
