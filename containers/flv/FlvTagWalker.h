#pragma once

#include "base/FileWindow.h"

#include <cstdint>

// One tag met by FlvTagWalker; its data lie wholly inside the file.
struct FlvTag {
    uint8_t type = 0; // the lower five bits of the type byte
    uint32_t dataSize = 0;
    uint32_t timestamp = 0; // milliseconds, the upper byte included
    uint64_t data = 0; // file offset of the data
};

// Walks the tags from `first` to the end of the file, reading only their
// 11-byte headers. Each step moves past the tag's data and the back-pointer
// after it, at least 15 bytes, so a walk ends. The back-pointer is skipped,
// never followed: a wrong one costs nothing. A tag whose header or data run
// past the end of the file ends the walk and marks it cut.
class FlvTagWalker {
public:
    FlvTagWalker(FileWindow& file, uint64_t first) : m_file(file), m_pos(first) {}
    [[nodiscard]] bool Next(FlvTag& tag);
    // The file ended inside a tag (its header, data or back-pointer).
    bool Cut() const { return m_cut; }

private:
    FileWindow& m_file;
    uint64_t m_pos;
    bool m_cut = false;
};
