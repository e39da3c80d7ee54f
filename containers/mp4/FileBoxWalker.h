#pragma once

#include "containers/common/FileWindow.h"

#include <cstdint>

// One top-level box met by FileBoxWalker.
struct FileBox {
    uint32_t type = 0;
    uint64_t begin = 0;     // offset of the box header
    uint64_t bodyBegin = 0; // offset just past the header
    uint64_t end = 0;       // end of the box, clamped to the file
    bool complete = false;  // the whole box lies inside the file
};

// Walks the top-level boxes of a file reading only their headers, so that a
// large mdat costs one small read. Each step moves forward by at least one
// header, so a walk ends. A box that runs past the end of the file is given
// once, incomplete, and ends the walk; so does a header that cannot be read.
class FileBoxWalker {
public:
    explicit FileBoxWalker(FileWindow& file) : m_file(file) {}
    [[nodiscard]] bool Next(FileBox& box);
    // The walk stopped at a header that was not a box header (too short, or a
    // size below its own header), rather than at the end of the file.
    bool Damaged() const { return m_damaged; }

private:
    FileWindow& m_file;
    uint64_t m_pos = 0;
    bool m_done = false;
    bool m_damaged = false;
};
