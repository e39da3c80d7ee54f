/*
 * Reads PAT and PMT sections of a transport stream and checks section CRCs. ReadSection checks the
 * long-form header both tables share and returns the body between it and the CRC; ParsePat and
 * ParsePmt walk that body's entries, and ParsePmt hands each stream's descriptor loop to
 * ReadEsDescriptors, which takes a language and a codec from the first descriptors that give them.
 * The parsers do not check the CRC themselves; SectionCrcHolds does that on its own.
 */
#include "containers/mpegts/PsiTables.h"

#include "base/ByteCursor.h"

#include <algorithm>
#include <array>
#include <utility>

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
constexpr size_t kLanguageBytes = 3;

constexpr uint8_t kRegistrationTag = 0x05;
constexpr uint8_t kLanguageTag = 0x0A;
constexpr uint8_t kTeletextTag = 0x56;
constexpr uint8_t kSubtitlingTag = 0x59;
constexpr uint8_t kAc3Tag = 0x6A;
constexpr uint8_t kEnhancedAc3Tag = 0x7A;
constexpr uint8_t kDtsTag = 0x7B;

struct SectionBody {
    uint16_t tableIdExtension = 0;
    uint8_t version = 0;
    std::span<const uint8_t> body; // after the long header, before the CRC
};

// The body of a long-form section of `tableId` that applies now.
std::optional<SectionBody> ReadSection(std::span<const uint8_t> section, uint8_t tableId)
{
    // section_length counts from after the length field, so it must cover the 5 syntax bytes and
    // the CRC and fit in what is given; a PAT with one program has length 13, leaving 13 - 5 - 4 =
    // 4 body bytes.
    ByteCursor c(section);
    uint8_t id = 0, version = 0, number = 0, lastNumber = 0;
    uint16_t lengthField = 0, extension = 0;
    if (!c.ReadU8(id) || id != tableId || !c.ReadBe16(lengthField) || (lengthField & kSyntaxBit) == 0)
        return std::nullopt;
    const size_t length = lengthField & kLengthMask;
    if (length < kSyntaxHeaderBytes + kCrcBytes || length > c.Remaining())
        return std::nullopt;
    // A section whose current_next bit is clear applies later, not now, and is refused.
    if (!c.ReadBe16(extension) || !c.ReadU8(version) || !c.ReadU8(number) || !c.ReadU8(lastNumber) ||
        (version & kCurrentBit) == 0)
        return std::nullopt;
    // The version is bits 1 to 5 of that byte.
    return SectionBody{extension, static_cast<uint8_t>(version >> 1 & 0x1F),
                       section.subspan(c.Position(), length - kSyntaxHeaderBytes - kCrcBytes)};
}

// ISO 639-2 codes are three lower-case letters; anything else is no language.
std::string LanguageAt(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kLanguageBytes)
        return {};
    // Letters of either case pass; any other byte makes the whole code empty.
    std::string code;
    for (size_t i = 0; i < kLanguageBytes; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z'))
            return {};
        code += c;
    }
    return code;
}

CodecId CodecOfRegistration(std::span<const uint8_t> data)
{
    constexpr std::array kFormats = {
        std::pair{"AC-3", CodecId::Ac3},  std::pair{"EAC3", CodecId::Eac3}, std::pair{"Opus", CodecId::Opus},
        std::pair{"DTS1", CodecId::Dts},  std::pair{"DTS2", CodecId::Dts},  std::pair{"DTS3", CodecId::Dts},
        std::pair{"HEVC", CodecId::Hevc}, std::pair{"VC-1", CodecId::Vc1},  std::pair{"ID3 ", CodecId::TimedId3},
    };
    constexpr size_t kIdentifierBytes = 4;
    // Only the first four bytes are compared; the identifiers include the trailing space of "ID3
    // ".
    if (data.size() < kIdentifierBytes)
        return CodecId::Unknown;
    for (const auto& [identifier, codec] : kFormats)
        if (std::equal(data.begin(), data.begin() + kIdentifierBytes, identifier,
                       [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
            return codec;
    return CodecId::Unknown;
}

CodecId CodecOfDescriptor(uint8_t tag, std::span<const uint8_t> data)
{
    switch (tag) {
    case kRegistrationTag: return CodecOfRegistration(data);
    case kTeletextTag: return CodecId::DvbTeletext;
    case kSubtitlingTag: return CodecId::DvbSubtitle;
    case kAc3Tag: return CodecId::Ac3;
    case kEnhancedAc3Tag: return CodecId::Eac3;
    case kDtsTag: return CodecId::Dts;
    default: return CodecId::Unknown;
    }
}

// Entry i is byte i run through eight steps of a most-significant-bit-first CRC, built at compile
// time.
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    constexpr uint32_t kPolynomial = 0x04C11DB7;
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? crc << 1 ^ kPolynomial : crc << 1;
        table[i] = crc;
    }
    return table;
}

} // namespace

std::optional<Pat> ParsePat(std::span<const uint8_t> section)
{
    const std::optional<SectionBody> body = ReadSection(section, kPatTableId);
    if (!body)
        return std::nullopt;
    Pat pat;
    pat.version = body->version;
    ByteCursor c(body->body);
    uint16_t number = 0, pid = 0;
    // Entries are 4 bytes; the loop ends at the first partial one.
    while (c.ReadBe16(number) && c.ReadBe16(pid)) {
        if (number != 0) // program 0 names the network PID
            pat.programs.push_back({number, static_cast<uint16_t>(pid & kPidMask)});
    }
    return pat;
}

std::optional<Pmt> ParsePmt(std::span<const uint8_t> section)
{
    const std::optional<SectionBody> body = ReadSection(section, kPmtTableId);
    if (!body)
        return std::nullopt;
    ByteCursor c(body->body);
    uint16_t pcrPid = 0, infoLength = 0;
    // The program_info descriptors are skipped; overrunning the body refuses the whole PMT.
    if (!c.ReadBe16(pcrPid) || !c.ReadBe16(infoLength) || !c.Skip(infoLength & kLengthMask))
        return std::nullopt;
    Pmt pmt;
    pmt.program = body->tableIdExtension;
    pmt.version = body->version;
    pmt.pcrPid = pcrPid & kPidMask;
    uint8_t type = 0;
    uint16_t pid = 0, esInfoLength = 0;
    while (c.ReadU8(type) && c.ReadBe16(pid) && c.ReadBe16(esInfoLength)) {
        const size_t loopBytes = esInfoLength & kLengthMask;
        // A loop longer than the body is read up to the body's end, then the failing Skip makes
        // that stream the last.
        const std::span<const uint8_t> loop = body->body.subspan(c.Position(), std::min(loopBytes, c.Remaining()));
        pmt.streams.push_back({type, static_cast<uint16_t>(pid & kPidMask), ReadEsDescriptors(loop)});
        if (!c.Skip(loopBytes))
            break;
    }
    return pmt;
}

EsDescriptors ReadEsDescriptors(std::span<const uint8_t> loop)
{
    EsDescriptors d;
    ByteCursor c(loop);
    uint8_t tag = 0, length = 0;
    // Reading stops at the first descriptor whose length runs past the loop.
    while (c.ReadU8(tag) && c.ReadU8(length) && length <= c.Remaining()) {
        const std::span<const uint8_t> data = loop.subspan(c.Position(), length);
        (void)c.Skip(length);
        // Language and codec each keep their first value, and one descriptor may give both: a
        // teletext descriptor gives a language and the teletext codec.
        if (d.language.empty() && (tag == kLanguageTag || tag == kTeletextTag || tag == kSubtitlingTag))
            d.language = LanguageAt(data);
        if (d.codec == CodecId::Unknown)
            d.codec = CodecOfDescriptor(tag, data);
    }
    return d;
}

bool SectionCrcHolds(std::span<const uint8_t> section)
{
    static constexpr std::array<uint32_t, 256> kTable = MakeCrcTable();
    // Run over the CRC too, a section that holds leaves nothing.
    uint32_t crc = 0xFFFFFFFF;
    for (const uint8_t byte : section)
        crc = crc << 8 ^ kTable[(crc >> 24 ^ byte) & 0xFF];
    // A section of 4 bytes or fewer holds only a CRC and is refused.
    return section.size() > kCrcBytes && crc == 0;
}
