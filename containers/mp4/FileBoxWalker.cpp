/*
 * Steps through top-level box headers one at a time, reading at most a large header's bytes per
 * step and never the bodies.
 */
#include "containers/mp4/FileBoxWalker.h"

#include "containers/mp4/Box.h"

#include <algorithm>
#include <array>

template <typename Source>
bool FileBoxWalker<Source>::Next(FileBox& box)
{
    const uint64_t fileSize = m_file.Size();
    if (m_done || m_pos >= fileSize)
        return false;
    std::array<uint8_t, kLargeBoxHeaderBytes> bytes{};
    // Near the end of the file fewer bytes are read, and ParseBoxHeader decides whether they make
    // a header.
    const auto length = static_cast<size_t>(std::min<uint64_t>(bytes.size(), fileSize - m_pos));
    BoxHeader h;
    if (!m_file.ReadAt(m_pos, std::span(bytes).first(length)) || !ParseBoxHeader(std::span(bytes).first(length), h)) {
        m_done = true;
        return false;
    }
    FileBox b;
    b.type = h.type;
    b.begin = m_pos;
    b.bodyBegin = m_pos + h.headerBytes;
    const uint64_t room = fileSize - m_pos;
    // A header without a size means the box runs to the end of the file.
    const uint64_t size = h.size.value_or(room);
    b.complete = size <= room;
    b.end = m_pos + std::min(size, room);
    m_pos = b.end;
    m_done = !b.complete;
    box = b;
    return true;
}

template class FileBoxWalker<const ByteSource>;
template class FileBoxWalker<FileWindow>;
