#include "containers/mpegts/PsiTables.h"

#include "base/ByteCursor.h"

namespace {

constexpr uint8_t kPatTableId = 0x00;
constexpr uint8_t kPmtTableId = 0x02;
constexpr uint16_t kSyntaxBit = 0x8000;
constexpr uint16_t kLengthMask = 0x0FFF;
constexpr uint16_t kPidMask = 0x1FFF;
constexpr uint8_t kCurrentBit = 0x01;
constexpr size_t kCrcBytes = 4;
// From the table id extension to the last section number.
constexpr size_t kSyntaxHeaderBytes = 5;

struct SectionBody {
    uint16_t tableIdExtension = 0;
    std::span<const uint8_t> body; // after the long header, before the CRC
};

// The body of a long-form section of `tableId` that applies now.
std::optional<SectionBody> ReadSection(std::span<const uint8_t> section, uint8_t tableId)
{
    ByteCursor c(section);
    uint8_t id = 0, version = 0, number = 0, lastNumber = 0;
    uint16_t lengthField = 0, extension = 0;
    if (!c.ReadU8(id) || id != tableId || !c.ReadBe16(lengthField) || (lengthField & kSyntaxBit) == 0)
        return std::nullopt;
    const size_t length = lengthField & kLengthMask;
    if (length < kSyntaxHeaderBytes + kCrcBytes || length > c.Remaining())
        return std::nullopt;
    if (!c.ReadBe16(extension) || !c.ReadU8(version) || !c.ReadU8(number) || !c.ReadU8(lastNumber) ||
        (version & kCurrentBit) == 0)
        return std::nullopt;
    return SectionBody{extension, section.subspan(c.Position(), length - kSyntaxHeaderBytes - kCrcBytes)};
}

} // namespace

std::optional<PatProgram> ParsePat(std::span<const uint8_t> section)
{
    const std::optional<SectionBody> pat = ReadSection(section, kPatTableId);
    if (!pat)
        return std::nullopt;
    ByteCursor c(pat->body);
    uint16_t number = 0, pid = 0;
    while (c.ReadBe16(number) && c.ReadBe16(pid)) {
        if (number != 0) // program 0 names the network PID
            return PatProgram{number, static_cast<uint16_t>(pid & kPidMask)};
    }
    return std::nullopt;
}

std::optional<std::vector<ElementaryStream>> ParsePmt(std::span<const uint8_t> section, uint16_t program)
{
    const std::optional<SectionBody> pmt = ReadSection(section, kPmtTableId);
    if (!pmt || pmt->tableIdExtension != program)
        return std::nullopt;
    ByteCursor c(pmt->body);
    uint16_t pcrPid = 0, infoLength = 0;
    if (!c.ReadBe16(pcrPid) || !c.ReadBe16(infoLength) || !c.Skip(infoLength & kLengthMask))
        return std::nullopt;
    std::vector<ElementaryStream> streams;
    uint8_t type = 0;
    uint16_t pid = 0, esInfoLength = 0;
    while (c.ReadU8(type) && c.ReadBe16(pid) && c.ReadBe16(esInfoLength)) {
        streams.push_back({type, static_cast<uint16_t>(pid & kPidMask)});
        if (!c.Skip(esInfoLength & kLengthMask))
            break;
    }
    return streams;
}

std::optional<CodecId> VideoCodecOfStreamType(uint8_t streamType)
{
    switch (streamType) {
    case 0x01: return CodecId::Mpeg1;
    case 0x02: return CodecId::Mpeg2;
    case 0x10: return CodecId::Mpeg4Part2;
    case 0x1B: return CodecId::H264;
    case 0x24: return CodecId::Hevc;
    case 0xEA: return CodecId::Vc1;
    default: return std::nullopt;
    }
}
