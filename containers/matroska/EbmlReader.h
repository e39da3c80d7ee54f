#pragma once

#include "base/ByteSource.h"
#include "base/FileWindow.h"

#include <cstdint>
#include <span>
#include <string>

// One element met in a walk: where it lies and how large it says it is.
struct EbmlElement {
    uint32_t id = 0;
    uint64_t header = 0; // offset of the ID
    uint64_t dataBegin = 0; // offset of the data, after the size field
    uint64_t size = 0; // as written; unused when unknownSize
    bool unknownSize = false;

    // True when the data end by `end`: a known size no larger than the room.
    bool EndsBy(uint64_t end) const { return !unknownSize && dataBegin <= end && size <= end - dataBegin; }
    // Only for an element that EndsBy some offset.
    uint64_t DataEnd() const { return dataBegin + size; }
};

enum class HeaderStatus {
    Ok,
    Invalid, // not an element header: a varint of no valid length
    Short, // the header runs past the end of the range
};

// Reads element headers and small values through a window on the file, so a
// walk over many close headers costs few reads and frame data is never read.
class EbmlReader {
public:
    explicit EbmlReader(const ByteSource& file) : m_window(file) {}

    uint64_t FileSize() const { return m_window.Size(); }

    // The header of the element at `pos`, which must lie before `end`.
    [[nodiscard]] HeaderStatus ReadHeader(uint64_t pos, uint64_t end, EbmlElement& out);
    // An unsigned integer of at most eight bytes (none is 0).
    [[nodiscard]] bool ReadUnsigned(const EbmlElement& element, uint64_t& out);
    // A float of four or eight bytes (none is 0), as it stands: it may be NaN
    // or infinite.
    [[nodiscard]] bool ReadFloat(const EbmlElement& element, double& out);
    // A string of at most `maxBytes`, without the zero bytes that may pad it.
    [[nodiscard]] bool ReadString(const EbmlElement& element, size_t maxBytes, std::string& out);
    [[nodiscard]] bool ReadAt(uint64_t offset, std::span<uint8_t> out) { return m_window.ReadAt(offset, out); }

private:
    FileWindow m_window;
};

// Calls visit(child) for each child of `parent` in turn (the parent must end
// within the file). The walk stops at the first child that is not a valid
// header, has no known size or runs past its parent; each step moves forward by
// at least the child's header, so the walk ends.
template <class Visit>
void ForEachChild(EbmlReader& reader, const EbmlElement& parent, Visit visit)
{
    const uint64_t end = parent.DataEnd();
    EbmlElement child;
    for (uint64_t pos = parent.dataBegin; pos < end; pos = child.DataEnd()) {
        if (reader.ReadHeader(pos, end, child) != HeaderStatus::Ok || !child.EndsBy(end))
            return;
        visit(child);
    }
}

// Reads the bytes of [pos, end) one at a time through an EbmlReader, for
// structures of unbounded length such as a block's lace sizes.
class ElementBytes {
public:
    ElementBytes(EbmlReader& reader, uint64_t pos, uint64_t end) : m_reader(reader), m_pos(pos), m_end(end) {}

    [[nodiscard]] bool ReadU8(uint8_t& out);
    [[nodiscard]] bool ReadBe16(uint16_t& out);
    uint64_t Position() const { return m_pos; }
    uint64_t Remaining() const { return m_end - m_pos; }

private:
    EbmlReader& m_reader;
    uint64_t m_pos;
    uint64_t m_end;
};
