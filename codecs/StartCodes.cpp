#include "codecs/StartCodes.h"

namespace {

constexpr size_t kPrefixBytes = 3;

} // namespace

std::optional<size_t> StartCodeWalker::FindPrefix(size_t from) const
{
    for (size_t i = from; m_bytes.size() >= kPrefixBytes && i <= m_bytes.size() - kPrefixBytes; ++i) {
        if (m_bytes[i] == 0 && m_bytes[i + 1] == 0 && m_bytes[i + 2] == 1)
            return i;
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
