/*
 * Reads the sample table boxes in place: each reader's constructor parses its box's header and
 * entry count, and each Next call hands out one sample's value by stepping an index or byte
 * cursor. The readers share no state; a caller steps them side by side, one call each per sample,
 * so they stay aligned. SampleOffsets alone needs an outside value, the current sample's size, to
 * move within a chunk.
 */
#include "containers/mp4/TableReaders.h"

#include "containers/mp4/Box.h"

#include <algorithm>
#include <limits>

namespace {

constexpr size_t kRunEntryBytes = 8; // sample count, value
constexpr size_t kStscEntryBytes = 12; // first chunk, samples per chunk, description index
constexpr size_t kStscSamplesField = 4;
constexpr size_t kRunValueField = 4;
constexpr uint8_t kNibbleBits = 4;
constexpr uint8_t kByteBits = 8;
constexpr uint8_t kShortBits = 16;
constexpr uint8_t kLowNibble = 0x0F;

// Reads a full box's header and entry count, and gives the bytes after them.
bool ReadTableHeader(std::span<const uint8_t> body, uint32_t& count, std::span<const uint8_t>& entries)
{
    ByteCursor c(body);
    uint8_t version = 0;
    uint32_t flags = 0;
    if (!ReadFullBoxHeader(c, version, flags) || !c.ReadBe32(count))
        return false;
    entries = body.subspan(c.Position());
    return true;
}

} // namespace

// m_fields starts at the body; for stz2 it is left at the first size field, where Next goes on
// reading.
SampleSizes::SampleSizes(std::span<const uint8_t> body, bool compact) : m_fields(body)
{
    uint8_t version = 0;
    uint32_t flags = 0, count = 0;
    if (!ReadFullBoxHeader(m_fields, version, flags))
        return;
    if (compact) {
        uint16_t reserved = 0;
        uint8_t reservedByte = 0, fieldBits = 0;
        if (!m_fields.ReadBe16(reserved) || !m_fields.ReadU8(reservedByte) || !m_fields.ReadU8(fieldBits) ||
            !m_fields.ReadBe32(count))
            return;
        // Any other width leaves m_count at 0, so Next gives no samples.
        if (fieldBits != kNibbleBits && fieldBits != kByteBits && fieldBits != kShortBits)
            return;
        m_fieldBits = fieldBits;
        // Example: 10 bytes left with 4-bit fields hold 20 fields, so a written count of 25 is cut
        // to 20.
        const uint64_t fields = uint64_t{m_fields.Remaining()} * kByteBits / fieldBits;
        m_count = static_cast<uint32_t>(std::min<uint64_t>(count, fields));
        return;
    }
    uint32_t constant = 0;
    if (!m_fields.ReadBe32(constant) || !m_fields.ReadBe32(count))
        return;
    m_constant = constant;
    // A constant size needs no entries: the count stands as written.
    if (constant != 0) {
        // No entries follow a constant size, so the count is not measured against the box's bytes.
        m_count = count;
        return;
    }
    // m_count comes from the entries that fit, not from the written count.
    m_sizes = BeEntries(body.subspan(m_fields.Position()), count, sizeof(uint32_t));
    m_count = m_sizes.Count();
}

bool SampleSizes::Constant(uint32_t& size) const
{
    if (m_constant == 0)
        return false;
    size = m_constant;
    return true;
}

bool SampleSizes::Next(uint32_t& size)
{
    // Once m_count samples are given, every further call returns false.
    if (m_given == m_count)
        return false;
    if (m_constant != 0) {
        size = m_constant;
    } else if (m_fieldBits == 0) {
        size = m_sizes.Be32(m_given, 0);
    } else if (m_fieldBits == kNibbleBits) {
        // Two fields a byte, the first in the high nibble.
        if (m_given % 2 == 0) {
            if (!m_fields.ReadU8(m_byte))
                return false;
            size = m_byte >> kNibbleBits;
        } else {
            size = m_byte & kLowNibble;
        }
    } else if (m_fieldBits == kByteBits) {
        uint8_t v = 0;
        if (!m_fields.ReadU8(v))
            return false;
        size = v;
    } else {
        uint16_t v = 0;
        if (!m_fields.ReadBe16(v))
            return false;
        size = v;
    }
    ++m_given;
    return true;
}

SampleRuns::SampleRuns(std::span<const uint8_t> body)
{
    uint32_t count = 0;
    std::span<const uint8_t> entries;
    if (!ReadTableHeader(body, count, entries))
        return;
    m_present = true;
    m_runs = BeEntries(entries, count, kRunEntryBytes);
}

bool SampleRuns::OneValue(uint32_t& value) const
{
    bool any = false;
    uint32_t first = 0;
    for (uint32_t run = 0; run < m_runs.Count(); ++run) {
        // Runs holding no samples are skipped so they cannot break the match; with no counted run,
        // this returns false and `value` is 0.
        if (m_runs.Be32(run, 0) == 0)
            continue;
        const uint32_t v = m_runs.Be32(run, kRunValueField);
        if (any && v != first)
            return false;
        first = v;
        any = true;
    }
    value = first;
    return any;
}

bool SampleRuns::OneRun(uint32_t& value) const
{
    // Only the number of runs is checked, not the run's sample count.
    if (m_runs.Count() != 1)
        return false;
    value = m_runs.Be32(0, kRunValueField);
    return true;
}

bool SampleRuns::Next(uint32_t& value)
{
    // Runs with a zero count are passed over here.
    while (m_leftInRun == 0) {
        if (m_nextRun == m_runs.Count())
            return false;
        m_leftInRun = m_runs.Be32(m_nextRun, 0);
        m_value = m_runs.Be32(m_nextRun, kRunValueField);
        ++m_nextRun;
    }
    --m_leftInRun;
    value = m_value;
    return true;
}

SyncSamples::SyncSamples(std::span<const uint8_t> body)
{
    uint32_t count = 0;
    std::span<const uint8_t> entries;
    if (!ReadTableHeader(body, count, entries))
        return;
    m_present = true;
    m_keys = BeEntries(entries, count, sizeof(uint32_t));
    // Loads the first key number so IsKey can compare at once.
    Advance();
}

void SyncSamples::Advance()
{
    // After the last entry m_next stays kNone, above any 32-bit sample number, so IsKey's loop
    // ends and every later sample is not a key.
    m_next = m_nextEntry < m_keys.Count() ? m_keys.Be32(m_nextEntry++, 0) : kNone;
}

bool SyncSamples::IsKey(uint32_t sampleNumber)
{
    // Entries out of order are passed over rather than followed back.
    while (m_next < sampleNumber)
        Advance();
    return m_next == sampleNumber;
}

SampleOffsets::SampleOffsets(std::span<const uint8_t> stsc, std::span<const uint8_t> chunkOffsets, bool wide)
    : m_wide(wide)
{
    uint32_t entries = 0, chunks = 0;
    std::span<const uint8_t> entryBytes, chunkBytes;
    if (!ReadTableHeader(stsc, entries, entryBytes) || !ReadTableHeader(chunkOffsets, chunks, chunkBytes))
        return;
    m_entries = BeEntries(entryBytes, entries, kStscEntryBytes);
    m_chunks = BeEntries(chunkBytes, chunks, wide ? sizeof(uint64_t) : sizeof(uint32_t));
    ReadEntry();
}

void SampleOffsets::ReadEntry()
{
    // An entry must start after the one before it; one that does not is
    // passed over.
    const uint64_t after = m_nextEntryChunk == kNoEntry ? 0 : m_nextEntryChunk;
    while (m_nextEntry < m_entries.Count()) {
        const uint32_t firstChunk = m_entries.Be32(m_nextEntry, 0);
        const uint32_t samples = m_entries.Be32(m_nextEntry, kStscSamplesField);
        ++m_nextEntry;
        // Example: entries starting at chunks 1, 3, 2, 5: after 3, the entry for chunk 2 is
        // skipped and 5 comes next.
        if (firstChunk > after) {
            m_nextEntryChunk = firstChunk;
            m_nextEntrySamples = samples;
            return;
        }
    }
    // kNoEntry never equals a chunk number plus one, so no later entry takes over.
    m_nextEntryChunk = kNoEntry;
}

bool SampleOffsets::EnterNextChunk()
{
    if (m_chunk == m_chunks.Count())
        return false;
    // Entries take over at their first chunk.
    if (m_nextEntryChunk == m_chunk + uint64_t{1}) {
        m_samplesPerChunk = m_nextEntrySamples;
        ReadEntry();
    }
    m_offset = m_wide ? m_chunks.Be64(m_chunk, 0) : m_chunks.Be32(m_chunk, 0);
    ++m_chunk;
    m_leftInChunk = m_samplesPerChunk;
    return true;
}

bool SampleOffsets::Next(uint32_t size, uint64_t& offset)
{
    // Chunks with no samples are entered and passed until one holds a sample or the chunks run
    // out.
    while (m_leftInChunk == 0)
        if (!EnterNextChunk())
            return false;
    // Example: chunk offset 1000, sizes 200 then 300 give offsets 1000 and 1200, leaving 1500.
    offset = m_offset;
    // A sum past 64 bits lies past any file's end, where the caller stops.
    if (__builtin_add_overflow(m_offset, uint64_t{size}, &m_offset))
        m_offset = std::numeric_limits<uint64_t>::max();
    --m_leftInChunk;
    return true;
}

bool SampleOffsets::NextChunk(uint64_t& offset, uint32_t& samples)
{
    if (!EnterNextChunk())
        return false;
    offset = m_offset;
    samples = m_leftInChunk;
    // The chunk counts as used up, so the next call of either method enters the following chunk.
    m_leftInChunk = 0;
    return true;
}
