#pragma once

#include "base/DeclaredLimits.h"
#include "report/BufferModel.h"

#include <optional>
#include <string>

// The graph window's buffer form as typed: rate in kbit/s, buffer in kbit,
// initial fullness in percent, each a whole number.
struct BufferEntries {
    std::string rate, buffer, initial;
};

// Where the form's first entries came from.
enum class BufferDefaultSource { None, Hrd, MaxBitRate };

struct BufferDefaults {
    BufferEntries entries;
    BufferDefaultSource source = BufferDefaultSource::None;
};

// What a stream declares, in the form's whole units (rounded down): the HRD's
// rate and buffer where it gives both, else btrt's maximum rate with no buffer;
// the initial fullness always full.
BufferDefaults BufferDefaultsOf(const DeclaredLimits& limits);

// The limits the entries make, or the words that say what is wrong with the
// first entry at fault.
struct BufferReading {
    std::optional<BufferLimits> limits;
    std::string fault;
};

BufferReading ReadBufferEntries(const BufferEntries& entries);
