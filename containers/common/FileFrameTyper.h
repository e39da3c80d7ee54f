#pragma once

#include "codecs/FrameType.h"
#include "codecs/FrameTypeReader.h"
#include "codecs/Codec.h"
#include "base/FileWindow.h"

#include <cstdint>
#include <span>
#include <vector>

// Types frames that lie whole in a file from their first bytes (and, for VP9,
// their last), read through a window: frames close together cost one large
// read between them. Frames are best typed in stored order (see
// FrameTypeReader).
class FileFrameTyper {
public:
    FileFrameTyper(CodecId codec, std::span<const uint8_t> codecConfig, NalFraming framing);

    // The type of the frame of `bytes` bytes at `offset`; Unknown when it
    // cannot be read or its header parsed.
    FrameTypeInfo TypeAt(FileWindow& window, uint64_t offset, uint32_t bytes);

private:
    FrameTypeReader m_reader;
    std::vector<uint8_t> m_head;
    std::vector<uint8_t> m_tail;
};
