/*
 * Converts between a stream's declared limits and the buffer form's text. Declared values in bits
 * become whole kilobits by integer division. Reading the entries checks the rate, then the buffer,
 * then the initial fullness, and stops at the first entry at fault with its message.
 */
#include "ui/BufferEntries.h"

#include <charconv>

namespace {

constexpr uint64_t kBitsPerKilobit = 1000;
constexpr uint32_t kFull = 100;
const std::string kFullText = std::to_string(kFull);

// Digits alone, blanks around them allowed; anything else, or a value past
// 32 bits, is none.
std::optional<uint32_t> WholeNumber(const std::string& text)
{
    // Only spaces count as blanks: " 12 " gives 12, while a tab, a sign or "12a" gives none, and
    // "4294967296" fails with a range error.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const size_t end = text.find_last_not_of(' ') + 1;
    uint32_t value = 0;
    const auto [stop, error] = std::from_chars(text.data() + first, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end)
        return std::nullopt;
    return value;
}

} // namespace

BufferDefaults BufferDefaultsOf(const DeclaredLimits& limits)
{
    BufferDefaults defaults;
    defaults.entries.initial = kFullText;
    if (limits.hrdBitRate && limits.hrdBufferBits) {
        // Integer division: 1,499,999 bit/s gives "1499", and any rate below 1000 gives "0", which
        // ReadBufferEntries then rejects.
        defaults.entries.rate = std::to_string(*limits.hrdBitRate / kBitsPerKilobit);
        defaults.entries.buffer = std::to_string(*limits.hrdBufferBits / kBitsPerKilobit);
        defaults.source = BufferDefaultSource::Hrd;
    } else if (limits.maxBitRate) {
        defaults.entries.rate = std::to_string(*limits.maxBitRate / kBitsPerKilobit);
        defaults.source = BufferDefaultSource::MaxBitRate;
    }
    return defaults;
}

BufferReading ReadBufferEntries(const BufferEntries& entries)
{
    const auto rate = WholeNumber(entries.rate);
    // Rate and buffer must be at least 1; the initial fullness may be anything from 0 to 100.
    if (!rate || *rate == 0)
        return {std::nullopt, "レートは 1 以上の整数 (kbit/s) で入れてください"};
    const auto buffer = WholeNumber(entries.buffer);
    if (!buffer || *buffer == 0)
        return {std::nullopt, "バッファは 1 以上の整数 (kbit) で入れてください"};
    const auto initial = WholeNumber(entries.initial);
    if (!initial || *initial > kFull)
        return {std::nullopt, "初期は 0〜100 の整数 (%) で入れてください"};
    return {BufferLimits{*rate, *buffer, *initial}, {}};
}
