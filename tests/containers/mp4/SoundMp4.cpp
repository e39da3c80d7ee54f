/*
 * Builds a one-track MP4 or QuickTime file in memory from a SoundRecipe: an optional ftyp, a moov
 * down to its sample table, then one mdat holding every chunk back to back. The chunk offsets in
 * stco depend on where mdat's payload starts, and that depends on moov's size, so moov is built
 * once to measure it and again with the real offset. The other functions build the pieces a
 * recipe's fields take: sound sample entries, esds boxes and packed language codes.
 */
#include "tests/containers/mp4/SoundMp4.h"

#include <algorithm>
#include <numeric>

namespace {

using Bytes = std::vector<uint8_t>;

// mvhd's body is written entirely as zeros; only its length matters here.
constexpr size_t kMvhdBodyBytes = 96;

uint32_t SampleCount(const SoundRecipe& r)
{
    return std::accumulate(r.chunkSamples.begin(), r.chunkSamples.end(), uint32_t{0});
}

// Bytes each chunk spans. This is its sample count times constantSize, or, when constantSize is 0,
// the sum of the next entries of `sizes`, taken in order across chunks. For example, chunkSamples
// {2,1} with sizes {3,4,5} gives {7,5}. sizes.at throws when there are fewer sizes than samples.
std::vector<uint64_t> ChunkBytes(const SoundRecipe& r)
{
    std::vector<uint64_t> bytes;
    uint32_t sample = 0;
    for (uint32_t samples : r.chunkSamples) {
        uint64_t sum = uint64_t{samples} * r.constantSize;
        for (uint32_t i = 0; r.constantSize == 0 && i < samples; ++i)
            sum += r.sizes.at(sample++);
        bytes.push_back(sum);
    }
    return bytes;
}

Bytes SampleTable(const SoundRecipe& r, uint64_t dataStart)
{
    const uint32_t count = SampleCount(r);
    BeBytes stts;
    // With no stts runs given, one run covers every sample, each with a delta of 1.
    const auto runs = r.stts.empty() ? std::vector<std::pair<uint32_t, uint32_t>>{{count, 1}} : r.stts;
    stts.U32(static_cast<uint32_t>(runs.size()));
    for (const auto& [samples, delta] : runs)
        stts.U32(samples).U32(delta);
    BeBytes stsc, stco;
    stsc.U32(static_cast<uint32_t>(r.chunkSamples.size()));
    stco.U32(static_cast<uint32_t>(r.chunkSamples.size()));
    uint64_t at = dataStart;
    const std::vector<uint64_t> chunkBytes = ChunkBytes(r);
    for (size_t i = 0; i < r.chunkSamples.size(); ++i) {
        // One stsc entry per chunk, each numbering its chunk from 1, giving its own sample count
        // and sample description 1.
        stsc.U32(static_cast<uint32_t>(i + 1)).U32(r.chunkSamples[i]).U32(1);
        stco.U32(static_cast<uint32_t>(at));
        // Chunks lie back to back from dataStart, so each offset is the previous offset plus that
        // chunk's bytes.
        at += chunkBytes[i];
    }
    BeBytes stsz;
    stsz.U32(r.constantSize).U32(count);
    if (r.constantSize == 0)
        for (uint32_t size : r.sizes)
            stsz.U32(size);
    const Bytes stsd = MakeFullBox("stsd", r.stsdVersion, 0, BeBytes().U32(1).Append(r.entry));
    return MakeBox("stbl", Concat({stsd, MakeFullBox("stts", 0, 0, stts), MakeFullBox("stsc", 0, 0, stsc),
                                   MakeFullBox("stsz", 0, 0, stsz), MakeFullBox("stco", 0, 0, stco)}));
}

Bytes Moov(const SoundRecipe& r, uint64_t dataStart)
{
    BeBytes tkhd;
    // tkhd body with track ID 1 and every other field zero.
    tkhd.U32(0).U32(0).U32(1).U32(0).U32(0).Zeros(8).Zeros(8).Zeros(36).U32(0).U32(0);
    const Bytes mdhd =
        MakeFullBox("mdhd", 0, 0, BeBytes().U32(0).U32(0).U32(r.timescale).U32(0).U16(r.language).U16(0));
    const Bytes hdlr = MakeFullBox("hdlr", 0, 0, BeBytes().U32(0).FourCC(r.handler).Zeros(12).U8(0));
    const Bytes mdia = MakeBox("mdia", Concat({mdhd, hdlr, MakeBox("minf", SampleTable(r, dataStart))}));
    const Bytes trak = MakeBox("trak", Concat({MakeFullBox("tkhd", 0, 3, tkhd), mdia}));
    return MakeBox("moov", Concat({MakeFullBox("mvhd", 0, 0, BeBytes().Zeros(kMvhdBodyBytes)), trak}));
}

} // namespace

std::vector<uint8_t> BuildSoundMp4(const SoundRecipe& r)
{
    const Bytes ftyp =
        r.majorBrand.empty() ? Bytes{} : MakeBox("ftyp", BeBytes().FourCC(r.majorBrand).U32(0).FourCC(r.majorBrand));
    const std::vector<uint64_t> chunkBytes = ChunkBytes(r);
    const uint64_t dataBytes = std::accumulate(chunkBytes.begin(), chunkBytes.end(), uint64_t{0});
    Bytes data = r.data;
    // data is zero-padded up to the chunks' total less mdatShortBy, and is never shrunk. For
    // example, 100 chunk bytes and a shortfall of 30 with 10 bytes of data gives 70 bytes.
    // std::min keeps the subtraction from wrapping below zero.
    data.resize(std::max<size_t>(data.size(), dataBytes - std::min<uint64_t>(dataBytes, r.mdatShortBy)));
    const Bytes mdat = BeBytes().U32(static_cast<uint32_t>(data.size() + 8)).FourCC("mdat").Append(data).Bytes();
    // mdat's payload starts after ftyp, moov and mdat's own 8-byte header. Moov's size does not
    // depend on dataStart, because every stco offset is a fixed 4 bytes, so building it with 0
    // gives the right size.
    const uint64_t dataStart = ftyp.size() + Moov(r, 0).size() + 8;
    return Concat({ftyp, Moov(r, dataStart), mdat});
}

std::vector<uint8_t> SoundEntry(std::string_view type, uint16_t version, uint16_t channels, uint16_t bits,
                                uint32_t rate, std::span<const uint8_t> tail)
{
    BeBytes fields;
    // The rate goes into the upper 16 bits as the integer part of 16.16 fixed point; for example,
    // 48000 becomes 0xBB800000.
    fields.Zeros(6).U16(1).U16(version).U16(0).U32(0).U16(channels).U16(bits).U16(0).U16(0).U32(rate << 16);
    return MakeBox(type, fields.Append(tail));
}

std::vector<uint8_t> Esds(uint8_t objectType, std::span<const uint8_t> specific)
{
    BeBytes config;
    config.U8(objectType).U8(0x15).U24(0).U32(0).U32(0);
    if (!specific.empty())
        config.U8(0x05).U8(static_cast<uint8_t>(specific.size())).Append(specific);
    BeBytes es;
    // The decoder config is nested inside the ES descriptor, which in turn is nested inside the
    // esds. Each one-byte length is taken after its contents are built.
    es.U16(1).U8(0).U8(0x04).U8(static_cast<uint8_t>(config.Bytes().size())).Append(config);
    return MakeFullBox("esds", 0, 0, BeBytes().U8(0x03).U8(static_cast<uint8_t>(es.Bytes().size())).Append(es));
}

uint16_t PackedLanguage(std::string_view letters)
{
    uint16_t packed = 0;
    for (char c : letters)
        packed = static_cast<uint16_t>(packed << 5 | (c - 0x60));
    return packed;
}
