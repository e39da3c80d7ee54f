#pragma once

#include "base/ByteCursor.h"
#include "containers/mp4/BeEntries.h"

#include <cstdint>
#include <span>

// Readers over the sample table's boxes (each body from its version and flags
// on), giving one sample's entry at a time so that no table is copied. Every
// count is cut to the entries its box holds when the reader is made; a box
// that cannot be read gives no samples.

// stsz, or stz2 with 4-, 8- or 16-bit fields.
class SampleSizes {
public:
    // From an stsz body, or, with `compact`, an stz2 body.
    SampleSizes(std::span<const uint8_t> body, bool compact);
    // The samples the box describes (for a constant size, the count written).
    uint32_t Count() const { return m_count; }
    // True when stsz gives every sample one size, given in `size`.
    [[nodiscard]] bool Constant(uint32_t& size) const;
    [[nodiscard]] bool Next(uint32_t& size);

private:
    BeEntries m_sizes; // stsz's entries
    ByteCursor m_fields{{}}; // stz2's fields
    uint32_t m_count = 0;
    uint32_t m_given = 0;
    uint32_t m_constant = 0; // every sample's size, when not 0
    uint8_t m_fieldBits = 0; // of stz2
    uint8_t m_byte = 0; // the byte whose low nibble is the next 4-bit field
};

// stts or ctts: runs of (sample count, value).
class SampleRuns {
public:
    explicit SampleRuns(std::span<const uint8_t> body);
    bool Present() const { return m_present; }
    // True when every run that holds samples has the same value, given in `value`.
    [[nodiscard]] bool OneValue(uint32_t& value) const;
    // True when the box holds exactly one run, whose value is given in `value`.
    [[nodiscard]] bool OneRun(uint32_t& value) const;
    [[nodiscard]] bool Next(uint32_t& value);

private:
    BeEntries m_runs;
    uint32_t m_nextRun = 0;
    uint32_t m_leftInRun = 0;
    uint32_t m_value = 0;
    bool m_present = false;
};

// stss: the numbers (from 1) of the key samples, rising.
class SyncSamples {
public:
    explicit SyncSamples(std::span<const uint8_t> body);
    bool Present() const { return m_present; }
    // Asked for rising sample numbers.
    bool IsKey(uint32_t sampleNumber);

private:
    static constexpr uint64_t kNone = UINT64_MAX;
    void Advance();

    BeEntries m_keys;
    uint32_t m_nextEntry = 0;
    uint64_t m_next = kNone; // the next key sample's number
    bool m_present = false;
};

// stsc with stco or co64: each sample's file offset, from its chunk's offset
// and the sizes of the samples before it in that chunk.
class SampleOffsets {
public:
    SampleOffsets(std::span<const uint8_t> stsc, std::span<const uint8_t> chunkOffsets, bool wide);
    // The offset of the next sample, whose size is `size`. False once the
    // chunks run out.
    [[nodiscard]] bool Next(uint32_t size, uint64_t& offset);
    // The next whole chunk instead: its offset and the samples it holds.
    [[nodiscard]] bool NextChunk(uint64_t& offset, uint32_t& samples);

private:
    static constexpr uint64_t kNoEntry = UINT64_MAX;
    void ReadEntry();
    [[nodiscard]] bool EnterNextChunk();

    BeEntries m_entries;
    BeEntries m_chunks;
    uint32_t m_nextEntry = 0;
    uint32_t m_chunk = 0; // the chunk being read, from 1; 0 before the first
    uint32_t m_samplesPerChunk = 0; // of the entry in force
    uint64_t m_nextEntryChunk = kNoEntry; // where the next stsc entry takes over
    uint32_t m_nextEntrySamples = 0;
    uint32_t m_leftInChunk = 0;
    uint64_t m_offset = 0;
    bool m_wide = false;
};
