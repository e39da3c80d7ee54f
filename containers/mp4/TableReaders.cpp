#include "containers/mp4/TableReaders.h"

#include "containers/mp4/Box.h"

#include <algorithm>
#include <limits>

namespace {

constexpr size_t kRunEntryBytes = 8;        // sample count, value
constexpr size_t kStscEntryBytes = 12;      // first chunk, samples per chunk, description index
constexpr uint8_t kNibbleBits = 4;
constexpr uint8_t kByteBits = 8;
constexpr uint8_t kShortBits = 16;
constexpr uint8_t kLowNibble = 0x0F;

// The entries a box says it holds, but no more than its bytes hold.
uint32_t EntriesPresent(uint32_t written, size_t bytesLeft, size_t entryBytes)
{
    return static_cast<uint32_t>(std::min<uint64_t>(written, bytesLeft / entryBytes));
}

// Reads a full box's header and entry count; false when the box is absent or too short.
bool ReadTableHeader(ByteCursor& cursor, uint32_t& count)
{
    uint8_t version = 0;
    uint32_t flags = 0;
    return ReadFullBoxHeader(cursor, version, flags) && cursor.ReadBe32(count);
}

} // namespace

SampleSizes::SampleSizes(std::span<const uint8_t> body, bool compact) : m_cursor(body)
{
    uint8_t version = 0;
    uint32_t flags = 0, count = 0;
    if (!ReadFullBoxHeader(m_cursor, version, flags))
        return;
    if (compact) {
        uint16_t reserved = 0;
        uint8_t reservedByte = 0, fieldBits = 0;
        if (!m_cursor.ReadBe16(reserved) || !m_cursor.ReadU8(reservedByte) || !m_cursor.ReadU8(fieldBits) ||
            !m_cursor.ReadBe32(count))
            return;
        if (fieldBits != kNibbleBits && fieldBits != kByteBits && fieldBits != kShortBits)
            return;
        m_fieldBits = fieldBits;
        const uint64_t fields = uint64_t{m_cursor.Remaining()} * kByteBits / fieldBits;
        m_count = static_cast<uint32_t>(std::min<uint64_t>(count, fields));
        return;
    }
    uint32_t constant = 0;
    if (!m_cursor.ReadBe32(constant) || !m_cursor.ReadBe32(count))
        return;
    m_constant = constant;
    // A constant size needs no entries: the count stands as written.
    m_count = constant != 0 ? count : EntriesPresent(count, m_cursor.Remaining(), sizeof(uint32_t));
    m_fieldBits = sizeof(uint32_t) * kByteBits;
}

bool SampleSizes::Next(uint32_t& size)
{
    if (m_given == m_count)
        return false;
    if (m_constant != 0) {
        size = m_constant;
    } else if (m_fieldBits == kNibbleBits) {
        // Two fields a byte, the first in the high nibble.
        if (m_given % 2 == 0) {
            if (!m_cursor.ReadU8(m_byte))
                return false;
            size = m_byte >> kNibbleBits;
        } else {
            size = m_byte & kLowNibble;
        }
    } else if (m_fieldBits == kByteBits) {
        uint8_t v = 0;
        if (!m_cursor.ReadU8(v))
            return false;
        size = v;
    } else if (m_fieldBits == kShortBits) {
        uint16_t v = 0;
        if (!m_cursor.ReadBe16(v))
            return false;
        size = v;
    } else if (!m_cursor.ReadBe32(size)) {
        return false;
    }
    ++m_given;
    return true;
}

SampleRuns::SampleRuns(std::span<const uint8_t> body) : m_cursor(body)
{
    uint32_t count = 0;
    if (!ReadTableHeader(m_cursor, count))
        return;
    m_present = true;
    m_runs = EntriesPresent(count, m_cursor.Remaining(), kRunEntryBytes);
    m_entries = body.subspan(m_cursor.Position(), size_t{m_runs} * kRunEntryBytes);
}

bool SampleRuns::OneValue(uint32_t& value) const
{
    ByteCursor c(m_entries);
    bool any = false;
    uint32_t first = 0, count = 0, v = 0;
    while (c.ReadBe32(count) && c.ReadBe32(v)) {
        if (count == 0)
            continue;
        if (any && v != first)
            return false;
        first = v;
        any = true;
    }
    value = first;
    return any;
}

bool SampleRuns::Next(uint32_t& value)
{
    while (m_leftInRun == 0) {
        if (m_runsRead == m_runs || !m_cursor.ReadBe32(m_leftInRun) || !m_cursor.ReadBe32(m_value))
            return false;
        ++m_runsRead;
    }
    --m_leftInRun;
    value = m_value;
    return true;
}

SyncSamples::SyncSamples(std::span<const uint8_t> body) : m_cursor(body)
{
    uint32_t count = 0;
    if (!ReadTableHeader(m_cursor, count))
        return;
    m_present = true;
    m_left = EntriesPresent(count, m_cursor.Remaining(), sizeof(uint32_t));
    Advance();
}

void SyncSamples::Advance()
{
    uint32_t next = 0;
    if (m_left > 0 && m_cursor.ReadBe32(next)) {
        --m_left;
        m_next = next;
    } else {
        m_left = 0;
        m_next = kNone;
    }
}

bool SyncSamples::IsKey(uint32_t sampleNumber)
{
    // Entries out of order are passed over rather than followed back.
    while (m_next < sampleNumber)
        Advance();
    return m_next == sampleNumber;
}

SampleOffsets::SampleOffsets(std::span<const uint8_t> stsc, std::span<const uint8_t> chunkOffsets, bool wide)
    : m_stsc(stsc), m_chunks(chunkOffsets), m_wide(wide)
{
    uint32_t entries = 0, chunks = 0;
    if (!ReadTableHeader(m_stsc, entries) || !ReadTableHeader(m_chunks, chunks))
        return;
    m_stscLeft = EntriesPresent(entries, m_stsc.Remaining(), kStscEntryBytes);
    m_chunkCount = EntriesPresent(chunks, m_chunks.Remaining(), wide ? sizeof(uint64_t) : sizeof(uint32_t));
    ReadEntry();
}

void SampleOffsets::ReadEntry()
{
    // An entry must start after the one before it; one that does not is
    // passed over.
    const uint64_t after = m_nextEntryChunk == kNoEntry ? 0 : m_nextEntryChunk;
    uint32_t firstChunk = 0, samples = 0, descriptionIndex = 0;
    while (m_stscLeft > 0 && m_stsc.ReadBe32(firstChunk) && m_stsc.ReadBe32(samples) &&
           m_stsc.ReadBe32(descriptionIndex)) {
        --m_stscLeft;
        if (firstChunk > after) {
            m_nextEntryChunk = firstChunk;
            m_nextEntrySamples = samples;
            return;
        }
    }
    m_stscLeft = 0;
    m_nextEntryChunk = kNoEntry;
}

bool SampleOffsets::NextChunk()
{
    if (m_chunk == m_chunkCount)
        return false;
    ++m_chunk;
    // Entries take over at their first chunk.
    if (m_nextEntryChunk == m_chunk) {
        m_samplesPerChunk = m_nextEntrySamples;
        ReadEntry();
    }
    if (m_wide) {
        if (!m_chunks.ReadBe64(m_offset))
            return false;
    } else {
        uint32_t offset = 0;
        if (!m_chunks.ReadBe32(offset))
            return false;
        m_offset = offset;
    }
    m_leftInChunk = m_samplesPerChunk;
    return true;
}

bool SampleOffsets::Next(uint32_t size, uint64_t& offset)
{
    while (m_leftInChunk == 0)
        if (!NextChunk())
            return false;
    offset = m_offset;
    // A sum past 64 bits lies past any file's end, where the caller stops.
    if (__builtin_add_overflow(m_offset, uint64_t{size}, &m_offset))
        m_offset = std::numeric_limits<uint64_t>::max();
    --m_leftInChunk;
    return true;
}
