/*
 * Tells a container from a file's first bytes, trying the kinds in a fixed order where the first
 * match wins. AVI, Matroska and FLV are found by their leading signatures. MPEG-TS and M2TS are
 * found by sync bytes that repeat at the packet stride, and MP4 by a known box type at offset 4.
 * Last comes a table of formats refused by name. No match leaves the kind Unknown with no format
 * name.
 */
#include "video/ContainerProbe.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr size_t kTsPacket = 188;
constexpr size_t kM2tsPacket = 192;
// An M2TS packet is a 188-byte TS packet behind a 4-byte prefix, so its sync byte sits 4 bytes in.
constexpr size_t kM2tsPrefix = 4;
constexpr uint8_t kTsSync = 0x47;
constexpr size_t kBoxTypeOffset = 4;
constexpr size_t kBoxTypeBytes = 4;

bool StartsWith(std::span<const uint8_t> head, std::string_view magic, size_t at = 0)
{
    // A head too short to hold the magic at its offset never matches.
    return head.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// Sync bytes at every packet start the head reaches, and at least two: one
// 0x47 alone is as likely the "G" of a GIF.
bool TsSyncs(std::span<const uint8_t> head, size_t first, size_t stride)
{
    // Example with the 400 bytes the probe reads: TS checks offsets 0, 188 and 376; M2TS checks 4,
    // 196 and 388.
    if (head.size() <= first + stride)
        return false;
    for (size_t at = first; at < head.size(); at += stride)
        if (head[at] != kTsSync)
            return false;
    return true;
}

bool IsMp4(std::span<const uint8_t> head)
{
    // Top-level boxes an ISO or QuickTime file may start with.
    static constexpr std::array<std::string_view, 11> kFirstBoxes = {"ftyp", "moov", "mdat", "free", "skip", "wide",
                                                                     "pnot", "uuid", "styp", "sidx", "moof"};
    // The four type bytes follow the box's four size bytes, which are not checked.
    return std::any_of(kFirstBoxes.begin(), kFirstBoxes.end(),
                       [&](std::string_view box) { return StartsWith(head, box, kBoxTypeOffset); }) &&
           head.size() >= kBoxTypeOffset + kBoxTypeBytes;
}

struct Signature {
    std::string_view magic;
    size_t at;
    std::string_view format;
};

// Formats that are recognised at once and refused by name.
constexpr std::array kRefused = {
    Signature{"\x06\x0E\x2B\x34\x02", 0, "MXF"},
    Signature{"\x30\x26\xB2\x75\x8E\x66\xCF\x11", 0, "ASF/WMV"},
    Signature{"DKIF", 0, "IVF"},
    Signature{"OggS", 0, "Ogg"},
    Signature{".RMF", 0, "RealMedia"},
    Signature{"YUV4MPEG2", 0, "YUV4MPEG2"},
    Signature{"nut/multimedia container", 0, "NUT"},
    Signature{"BIK", 0, "Bink"},
    Signature{std::string_view("\x00\x00\x01\xBA", 4), 0, "MPEG program stream"},
    Signature{std::string_view("\x00\x00\x01\xB3", 4), 0, "MPEG video elementary stream"},
    Signature{std::string_view("\x00\x00\x00\x01", 4), 0, "raw video elementary stream"},
    Signature{std::string_view("\x00\x00\x01", 3), 0, "raw video elementary stream"},
};

} // namespace

Probe ProbeContainer(std::span<const uint8_t> head)
{
    if (StartsWith(head, "RIFF") && StartsWith(head, "AVI ", 8))
        return {ProbedKind::Avi, {}};
    if (StartsWith(head, "\x1A\x45\xDF\xA3"))
        return {ProbedKind::Matroska, {}};
    if (StartsWith(head, "FLV\x01"))
        return {ProbedKind::Flv, {}};
    if (TsSyncs(head, 0, kTsPacket) || TsSyncs(head, kM2tsPrefix, kM2tsPacket))
        return {ProbedKind::MpegTs, {}};
    if (IsMp4(head))
        return {ProbedKind::Mp4, {}};
    // Searched only after every accepted kind has failed, so a refused signature never overrides
    // them.
    for (const Signature& s : kRefused)
        if (StartsWith(head, s.magic, s.at))
            return {ProbedKind::Unsupported, s.format};
    return {};
}
