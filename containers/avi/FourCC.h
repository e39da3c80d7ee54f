#pragma once

#include "base/FourCc.h"

#include <cstdint>
#include <optional>

namespace fcc {
constexpr uint32_t kRiff = FourCc("RIFF");
constexpr uint32_t kList = FourCc("LIST");
constexpr uint32_t kAvi = FourCc("AVI ");
constexpr uint32_t kAvix = FourCc("AVIX");
constexpr uint32_t kHdrl = FourCc("hdrl");
constexpr uint32_t kStrl = FourCc("strl");
constexpr uint32_t kStrh = FourCc("strh");
constexpr uint32_t kStrf = FourCc("strf");
constexpr uint32_t kStrn = FourCc("strn");
constexpr uint32_t kIndx = FourCc("indx");
constexpr uint32_t kMovi = FourCc("movi");
constexpr uint32_t kRec = FourCc("rec ");
constexpr uint32_t kIdx1 = FourCc("idx1");
constexpr uint32_t kVids = FourCc("vids");
constexpr uint32_t kAuds = FourCc("auds");
constexpr uint32_t kTxts = FourCc("txts");
} // namespace fcc

// Chunk ids of stream data are two decimal digits (the stream number) and two
// letters: "00dc" compressed video, "00db" uncompressed video, "01wb" audio,
// "00pc" palette change.
struct StreamChunkId {
    unsigned stream;
    bool isFrame; // a frame or packet of its stream: any but "pc"
};

constexpr std::optional<StreamChunkId> ParseStreamChunkId(uint32_t id)
{
    auto c0 = static_cast<char>(id & 0xFF);
    auto c1 = static_cast<char>((id >> 8) & 0xFF);
    auto c2 = static_cast<char>((id >> 16) & 0xFF);
    auto c3 = static_cast<char>((id >> 24) & 0xFF);
    if (c0 < '0' || c0 > '9' || c1 < '0' || c1 > '9')
        return std::nullopt;
    unsigned stream = static_cast<unsigned>(c0 - '0') * 10 + static_cast<unsigned>(c1 - '0');
    bool frame = !(c2 == 'p' && c3 == 'c');
    return StreamChunkId{stream, frame};
}
