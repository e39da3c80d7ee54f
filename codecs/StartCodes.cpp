#include "codecs/StartCodes.h"

#include <cstring>

namespace {

constexpr size_t kPrefixBytes = 3;

} // namespace

std::optional<size_t> StartCodeWalker::FindPrefix(size_t from) const
{
    // The 01 that ends a prefix is rare in coded data: memchr skips to each
    // one, and only there are the two zeros before it looked at.
    const uint8_t* const data = m_bytes.data();
    const size_t size = m_bytes.size();
    for (size_t i = from + kPrefixBytes - 1; i < size;) {
        const auto* one = static_cast<const uint8_t*>(std::memchr(data + i, 1, size - i));
        if (one == nullptr)
            return std::nullopt;
        i = static_cast<size_t>(one - data);
        if (data[i - 1] == 0 && data[i - 2] == 0)
            return i - 2;
        ++i;
    }
    return std::nullopt;
}

bool StartCodeWalker::Next(StartCodeUnit& unit)
{
    const std::optional<size_t> prefix = FindPrefix(m_pos);
    if (!prefix || m_bytes.size() - *prefix <= kPrefixBytes)
        return false;
    const size_t codeAt = *prefix + kPrefixBytes;
    const std::optional<size_t> next = FindPrefix(codeAt + 1);
    size_t end = next.value_or(m_bytes.size());
    // The zero that makes a four-byte start code belongs to the next unit.
    while (next && end > codeAt + 1 && m_bytes[end - 1] == 0)
        --end;
    unit.bytes = m_bytes.subspan(codeAt, end - codeAt);
    m_pos = next.value_or(m_bytes.size());
    return true;
}
