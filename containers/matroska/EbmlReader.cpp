/*
 * Decodes EBML element headers and small scalar values through a FileWindow, and steps through a
 * range's bytes one at a time for ElementBytes. ReadHeader is what the walks use to step from
 * element to element; the value readers take an element that ReadHeader filled in.
 */
#include "containers/matroska/EbmlReader.h"

#include "base/ByteCursor.h"
#include "containers/matroska/EbmlVarint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace {

constexpr size_t kMaxHeaderBytes = kMaxIdBytes + kMaxVarintBytes;

} // namespace

HeaderStatus EbmlReader::ReadHeader(uint64_t pos, uint64_t end, EbmlElement& out)
{
    // The range is clipped to the file, so a header cut off by the file's end reads as Short.
    end = std::min(end, FileSize());
    if (pos >= end)
        return HeaderStatus::Short;
    std::array<uint8_t, kMaxHeaderBytes> bytes{};
    // Reads at most an ID and a size field's worth of bytes, fewer near the end; the varint reads
    // then report Short if the cut falls inside the header.
    const auto count = static_cast<size_t>(std::min<uint64_t>(kMaxHeaderBytes, end - pos));
    if (!m_window.ReadAt(pos, {bytes.data(), count}))
        return HeaderStatus::Short;
    ByteCursor cursor({bytes.data(), count});
    uint64_t id = 0, size = 0;
    unsigned idLength = 0, sizeLength = 0;
    VarintStatus status = ReadVarint(cursor, kMaxIdBytes, true, id, idLength);
    if (status == VarintStatus::Ok)
        status = ReadVarint(cursor, kMaxVarintBytes, false, size, sizeLength);
    if (status == VarintStatus::Invalid)
        return HeaderStatus::Invalid;
    if (status == VarintStatus::Short)
        return HeaderStatus::Short;
    out.id = static_cast<uint32_t>(id);
    out.header = pos;
    out.dataBegin = pos + cursor.Position();
    // A size whose value bits are all ones for its length means unknown: the one-byte field 0xFF
    // gives 127, which is AllOnes(1).
    out.unknownSize = size == AllOnes(sizeLength);
    out.size = out.unknownSize ? 0 : size;
    return HeaderStatus::Ok;
}

bool EbmlReader::ReadUnsigned(const EbmlElement& element, uint64_t& out)
{
    if (element.unknownSize || element.size > sizeof(uint64_t))
        return false;
    std::array<uint8_t, sizeof(uint64_t)> bytes{};
    const auto count = static_cast<size_t>(element.size);
    if (!m_window.ReadAt(element.dataBegin, {bytes.data(), count}))
        return false;
    uint64_t value = 0;
    // Big-endian: the two bytes 01 00 give 256.
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    out = value;
    return true;
}

bool EbmlReader::ReadFloat(const EbmlElement& element, double& out)
{
    // An unknown size also has size 0, but it is not an empty float: it falls through to the size
    // check and fails.
    if (element.size == 0 && !element.unknownSize) {
        out = 0;
        return true;
    }
    if (element.size != sizeof(float) && element.size != sizeof(double))
        return false;
    uint64_t bits = 0;
    if (!ReadUnsigned(element, bits))
        return false;
    out =
        element.size == sizeof(float) ? std::bit_cast<float>(static_cast<uint32_t>(bits)) : std::bit_cast<double>(bits);
    return true;
}

bool EbmlReader::ReadString(const EbmlElement& element, size_t maxBytes, std::string& out)
{
    if (element.unknownSize || element.size > maxBytes)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(element.size));
    if (!m_window.ReadAt(element.dataBegin, bytes))
        return false;
    // Stops at the first zero byte, so any bytes after it are dropped too.
    const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    out.assign(bytes.begin(), zero);
    return true;
}

bool ElementBytes::ReadU8(uint8_t& out)
{
    if (m_pos >= m_end || !m_reader.ReadAt(m_pos, {&out, 1}))
        return false;
    ++m_pos;
    return true;
}

bool ElementBytes::ReadBe16(uint16_t& out)
{
    uint8_t high = 0, low = 0;
    // Checked first, so a range too short for two bytes uses up neither.
    if (Remaining() < sizeof(uint16_t) || !ReadU8(high) || !ReadU8(low))
        return false;
    out = static_cast<uint16_t>(high << 8 | low);
    return true;
}
