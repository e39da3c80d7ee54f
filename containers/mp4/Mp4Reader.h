#pragma once

#include "base/ByteSource.h"
#include "containers/common/ParsedStream.h"

#include <cstdint>

// Reads an MP4, MOV, 3GP or M4V file: every track it declares, and the
// frames of the track `pick` names (of every track, where `options` asks)
// from its sample tables, or from its movie fragments, never from its frame
// data.
ReadResult ReadMp4(const ByteSource& file, const StreamPick& pick, const ReadOptions& options = {});
