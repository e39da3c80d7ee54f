/*
 * Builds FLV bytes for tests. FlvBytes appends big-endian integers, IEEE doubles and raw
 * characters to a vector, and the flvfix helpers use it to form video tag headers and AMF
 * onMetaData script data. FlvWriter writes the file header and tags into a ByteSink, and each call
 * returns the offset where its output starts. Tag records each tag's data size under that offset,
 * so PatchBackPointer can later find the back-pointer after the data.
 */
#include "tests/support/FlvBuilder.h"

#include <bit>
#include <stdexcept>

namespace {

// Tag header: type, 24-bit data size, 24-bit timestamp, timestamp top byte and 24-bit stream ID,
// 11 bytes in all.
constexpr uint32_t kTagHeaderBytes = 11;
constexpr uint32_t kFileHeaderBytes = 9;
constexpr uint32_t kMax24 = 0xFFFFFF;
constexpr uint8_t kExHeaderBit = 0x80;
constexpr uint8_t kAmfNumber = 0, kAmfString = 2, kAmfEcmaArray = 8, kAmfObjectEnd = 9;

} // namespace

FlvBytes& FlvBytes::U8(uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

FlvBytes& FlvBytes::U16(uint16_t v)
{
    U8(static_cast<uint8_t>(v >> 8));
    return U8(static_cast<uint8_t>(v));
}

FlvBytes& FlvBytes::U24(uint32_t v)
{
    U8(static_cast<uint8_t>(v >> 16));
    return U16(static_cast<uint16_t>(v));
}

FlvBytes& FlvBytes::U32(uint32_t v)
{
    U16(static_cast<uint16_t>(v >> 16));
    return U16(static_cast<uint16_t>(v));
}

FlvBytes& FlvBytes::U64(uint64_t v)
{
    U32(static_cast<uint32_t>(v >> 32));
    return U32(static_cast<uint32_t>(v));
}

// The double's IEEE bits, most significant byte first, as AMF numbers store them.
FlvBytes& FlvBytes::Double(double v)
{
    return U64(std::bit_cast<uint64_t>(v));
}

FlvBytes& FlvBytes::Text(std::string_view s)
{
    U16(static_cast<uint16_t>(s.size()));
    return Chars(s);
}

FlvBytes& FlvBytes::Chars(std::string_view s)
{
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    return *this;
}

FlvBytes& FlvBytes::Zeros(size_t count)
{
    m_bytes.insert(m_bytes.end(), count, 0);
    return *this;
}

FlvBytes& FlvBytes::Append(std::span<const uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

namespace flvfix {

std::vector<uint8_t> ClassicHeader(uint8_t frameType, uint8_t codec)
{
    // Frame type in the high nibble, codec in the low: key (1) and AVC (7) give 0x17.
    return FlvBytes().U8(static_cast<uint8_t>(frameType << 4 | codec)).Bytes();
}

std::vector<uint8_t> Vp6Header(uint8_t frameType, uint8_t codec)
{
    return FlvBytes().Append(ClassicHeader(frameType, codec)).U8(0).Bytes();
}

// The composition time keeps 24 bits of two's complement, so -1 becomes 0xFFFFFF.
std::vector<uint8_t> AvcHeader(uint8_t frameType, uint8_t codec, uint8_t packetType, int32_t composition)
{
    return FlvBytes()
        .Append(ClassicHeader(frameType, codec))
        .U8(packetType)
        .U24(static_cast<uint32_t>(composition) & kMax24)
        .Bytes();
}

std::vector<uint8_t> ExHeader(uint8_t frameType, uint8_t packetType, std::string_view fourcc,
                              std::optional<int32_t> composition)
{
    FlvBytes b;
    // Flag bit, frame type and packet type share one byte: key (1) with coded frames (1) gives
    // 0x91. The code follows with no length.
    b.U8(static_cast<uint8_t>(kExHeaderBit | frameType << 4 | packetType)).Chars(fourcc);
    if (composition)
        b.U24(static_cast<uint32_t>(*composition) & kMax24);
    return b.Bytes();
}

std::vector<uint8_t> OnMetaData(const std::vector<std::pair<std::string_view, double>>& numbers)
{
    FlvBytes b;
    b.U8(kAmfString).Text("onMetaData").U8(kAmfEcmaArray).U32(static_cast<uint32_t>(numbers.size()));
    // Property names are bare length-prefixed strings with no type marker, each followed by the
    // number marker and its double.
    for (const auto& [name, value] : numbers)
        b.Text(name).U8(kAmfNumber).Double(value);
    // An empty name and the object-end marker close the array.
    return b.U16(0).U8(kAmfObjectEnd).Bytes();
}

} // namespace flvfix

uint64_t FlvWriter::FileHeader(uint8_t flags, uint32_t dataOffset)
{
    const uint64_t at = m_sink.Position();
    m_sink.Write(FlvBytes().Chars("FLV").U8(1).U8(flags).U32(dataOffset));
    // Zero padding moves the first back-pointer, and so the first tag, to dataOffset.
    if (dataOffset > kFileHeaderBytes)
        m_sink.Write(FlvBytes().Zeros(dataOffset - kFileHeaderBytes));
    m_sink.Write(FlvBytes().U32(0));
    return at;
}

uint64_t FlvWriter::Tag(uint8_t type, uint32_t timestamp, std::span<const uint8_t> data)
{
    if (data.size() > kMax24)
        throw std::length_error("FLV tag data past 24 bits");
    const uint64_t at = m_sink.Position();
    const auto size = static_cast<uint32_t>(data.size());
    // Timestamp's low 24 bits, then its top byte as the extended timestamp, then stream ID zero.
    m_sink.Write(
        FlvBytes().U8(type).U24(size).U24(timestamp & kMax24).U8(static_cast<uint8_t>(timestamp >> 24)).U24(0));
    m_sink.Write(data);
    // The back-pointer counts header and data: 100 data bytes give 111.
    m_sink.Write(FlvBytes().U32(kTagHeaderBytes + size));
    // Keyed by header offset, so PatchBackPointer uses the size as written, even after PatchSize
    // has changed the header.
    m_dataSizes[at] = size;
    return at;
}

uint64_t FlvWriter::Video(uint32_t timestamp, std::span<const uint8_t> header, uint32_t payload)
{
    return Tag(flvfix::kVideo, timestamp, FlvBytes().Append(header).Zeros(payload));
}

uint64_t FlvWriter::Audio(uint32_t timestamp, uint32_t bytes)
{
    return Tag(flvfix::kAudio, timestamp, FlvBytes().Zeros(bytes));
}

void FlvWriter::PatchSize(uint64_t tag, uint32_t dataSize)
{
    // The size field follows the single type byte; m_dataSizes is left unchanged.
    m_sink.PatchAt(tag + 1, FlvBytes().U24(dataSize));
}

void FlvWriter::PatchBackPointer(uint64_t tag, uint32_t value)
{
    const auto written = m_dataSizes.find(tag);
    if (written == m_dataSizes.end())
        throw std::logic_error("FlvWriter::PatchBackPointer: no tag written there");
    // The back-pointer follows the 11-byte header and the data as first written.
    m_sink.PatchAt(tag + kTagHeaderBytes + written->second, FlvBytes().U32(value));
}
