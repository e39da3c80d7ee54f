#pragma once

#include "base/ByteSource.h"
#include "base/FileWindow.h"

#include <cstdint>

// One top-level box met by FileBoxWalker.
struct FileBox {
    uint32_t type = 0;
    uint64_t begin = 0; // offset of the box header
    uint64_t bodyBegin = 0; // offset just past the header
    uint64_t end = 0; // end of the box, clamped to the file
    bool complete = false; // the whole box lies inside the file
};

// Walks the top-level boxes of a file from `begin`, reading only their
// headers, so that a large mdat costs one small read. Each step moves forward
// by at least one header, so a walk ends. A box that runs past the end of the
// file is given once, incomplete, and ends the walk; so does a header that
// cannot be read. `Source` is the ByteSource itself, where boxes lie far apart
// (an mdat, then the moov), or a FileWindow, where they may lie close together
// (small fragments).
template <typename Source>
class FileBoxWalker {
public:
    explicit FileBoxWalker(Source& file, uint64_t begin = 0) : m_file(file), m_pos(begin) {}
    [[nodiscard]] bool Next(FileBox& box);
    // Where the box after the last one given begins.
    uint64_t Position() const { return m_pos; }

private:
    Source& m_file;
    uint64_t m_pos;
    bool m_done = false;
};

extern template class FileBoxWalker<const ByteSource>;
extern template class FileBoxWalker<FileWindow>;
