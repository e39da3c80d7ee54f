/*
 * Checks ReadEsDescriptor on esds payloads built byte by byte here. Descriptor writes a tag, a
 * size in one or more seven-bit bytes, and a body. Esds nests the ES descriptor, its decoder
 * config and, optionally, a specific-info descriptor. Each row says whether a descriptor should be
 * found and, when it is, which codec its object type names and which specific-info bytes it
 * carries.
 */
#include "containers/mp4/EsDescriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kVol = {0x00, 0x00, 0x01, 0xB0, 0x01, 0x00, 0x00, 0x01, 0x20, 0x00, 0xC4};

// A descriptor: its tag, its size in `sizeBytes` bytes of seven bits, its body.
Bytes Descriptor(uint8_t tag, const Bytes& body, int sizeBytes = 1)
{
    Bytes out{tag};
    // Size bytes go out most significant first, and every byte but the last has its top bit set.
    // An 11-byte body with sizeBytes 4 gets 0x80 0x80 0x80 0x0B.
    for (int i = sizeBytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(((body.size() >> (7 * i)) & 0x7F) | (i > 0 ? 0x80 : 0)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// esds: version and flags, then the ES descriptor with `esFlags` and the
// fields they bring, the decoder config of `objectType` and, unless empty,
// its specific info.
Bytes Esds(uint8_t esFlags, const Bytes& esExtra, const Bytes& specific, int sizeBytes = 1, uint8_t objectType = 0x20)
{
    const Bytes fields = {objectType, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes config = Descriptor(
        0x04, specific.empty() ? fields : Concat({fields, Descriptor(0x05, specific, sizeBytes)}), sizeBytes);
    // The ES body opens with an ES ID of 1 and the flags byte, so esExtra must hold exactly the
    // fields those flags announce.
    return Concat({{0, 0, 0, 0}, Descriptor(0x03, Concat({{0x00, 0x01, esFlags}, esExtra, config}), sizeBytes)});
}

TEST(EsDescriptorTest, NamesTheCodecAndFindsTheVol)
{
    struct Row {
        const char* name;
        Bytes esds;
        bool found;
        CodecId codec = CodecId::Unknown;
        Bytes specific = {};
    };
    Bytes cutShort = Esds(0, {}, kVol);
    cutShort.pop_back();
    Bytes wrongTag = Esds(0, {}, kVol);
    // Byte 4, just past the full-box header, is the ES descriptor's tag; it becomes the decoder
    // config's tag.
    wrongTag[4] = 0x04;
    // Flags 0xE0 bring a dependsOn ES ID, a URL of length 3 and an OCR ES ID. Flags 0x40 with URL
    // length 0x7F claims far more bytes than follow.
    const Row rows[] = {
        {"OneByteSizes", Esds(0, {}, kVol), true, CodecId::Mpeg4Part2, kVol},
        {"FourByteSizes", Esds(0, {}, kVol, 4), true, CodecId::Mpeg4Part2, kVol},
        {"DependenceUrlAndOcrFields", Esds(0xE0, {0x00, 0x02, 0x03, 'a', 'b', 'c', 0x00, 0x04}, kVol), true,
         CodecId::Mpeg4Part2, kVol},
        {"Mpeg2MainWithoutSpecificInfo", Esds(0, {}, {}, 1, 0x61), true, CodecId::Mpeg2},
        {"Mpeg1", Esds(0, {}, {}, 1, 0x6A), true, CodecId::Mpeg1},
        {"AudioObjectNamesNoVideo", Esds(0, {}, {0x12, 0x10}, 1, 0x40), true, CodecId::Unknown, {0x12, 0x10}},
        {"CutShortInsideTheVol", cutShort, false},
        {"NotAnEsDescriptor", wrongTag, false},
        {"UrlRunningPastTheBox", Esds(0x40, {0x7F}, kVol), false},
        {"FullBoxHeaderOnly", {0, 0, 0, 0}, false},
    };
    for (const Row& row : rows) {
        const auto descriptor = ReadEsDescriptor(row.esds);
        ASSERT_EQ(descriptor.has_value(), row.found) << row.name;
        if (!descriptor)
            continue;
        EXPECT_EQ(descriptor->codec, row.codec) << row.name;
        EXPECT_EQ(Bytes(descriptor->specificInfo.begin(), descriptor->specificInfo.end()), row.specific) << row.name;
    }
}

} // namespace
