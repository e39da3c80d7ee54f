/*
 * Reads the front of an FLV video tag's data, in either the classic header (frame type and codec
 * code, plus packet type and composition time for AVC and HEVC) or the extended one (flag bit,
 * frame and packet type, four-character code). Both yield the codec, whether the tag is a key
 * frame, a picture or a config record, the header bytes before the payload, and a signed
 * composition offset where the format has one. ParseVideoHeader picks the parser from the first
 * byte's top bit.
 */
#include "containers/flv/FlvVideoHeader.h"

#include "base/ByteCursor.h"
#include "containers/flv/FlvLayout.h"

namespace {

constexpr unsigned kFrameTypeShift = 4;
constexpr uint8_t kClassicCodecMask = 0x0F;
constexpr uint8_t kExFrameTypeMask = 0x07;
constexpr uint8_t kExPacketTypeMask = 0x0F;
constexpr uint32_t kFirstByte = 1;
constexpr uint32_t kFourCcBytes = 4;
constexpr uint32_t kPacketTypeBytes = 1;
constexpr uint32_t kCompositionBytes = 3;
constexpr uint32_t kSignBit24 = 0x800000;
constexpr uint32_t kSignExtend24 = 0xFF000000;

bool IsKey(uint8_t frameType)
{
    return frameType == flv::kFrameKey || frameType == flv::kFrameGeneratedKey;
}

int32_t SignExtend24(uint32_t v)
{
    // Example: 0xFFFFFE gives -2, while 0x000010 stays 16.
    return static_cast<int32_t>((v & kSignBit24) != 0 ? v | kSignExtend24 : v);
}

std::optional<FlvVideoHeader> ParseClassic(uint8_t first, ByteCursor& cursor)
{
    const auto frameType = static_cast<uint8_t>(first >> kFrameTypeShift);
    FlvVideoHeader h;
    h.key = IsKey(frameType);
    // A command frame carries no picture.
    h.picture = frameType != flv::kFrameCommand;
    h.headerBytes = kFirstByte;
    bool packetized = false; // a packet type and composition time follow
    switch (first & kClassicCodecMask) {
    case flv::kCodecSorensonH263: h.codec.id = CodecId::SorensonH263; break;
    case flv::kCodecVp6: h.codec.id = CodecId::Vp6; break;
    case flv::kCodecVp6Alpha: h.codec.id = CodecId::Vp6Alpha; break;
    case flv::kCodecAvc:
        h.codec.id = CodecId::H264;
        packetized = true;
        break;
    case flv::kCodecHevc:
        h.codec.id = CodecId::Hevc;
        packetized = true;
        break;
    // Unnamed codes leave the codec id at its default, but the tag is still parsed as a one-byte
    // header.
    default: break; // screen video and codes we cannot name
    }
    // typedFrom is set before VP6's adjustment byte is counted, so for VP6 it stays at 1 while
    // headerBytes becomes 2.
    h.typedFrom = h.headerBytes;
    if (h.codec.id == CodecId::Vp6 || h.codec.id == CodecId::Vp6Alpha) {
        // One byte of picture size adjustment, read by the container, not the decoder.
        if (!cursor.Skip(1))
            return std::nullopt;
        ++h.headerBytes;
    }
    if (!packetized)
        return h;
    uint8_t packetType = 0;
    uint32_t offset = 0;
    if (!cursor.ReadU8(packetType) || !cursor.ReadBe24(offset))
        return std::nullopt;
    // An AVC or HEVC header is therefore 1 + 1 + 3 = 5 bytes.
    h.headerBytes += kPacketTypeBytes + kCompositionBytes;
    h.typedFrom = h.headerBytes;
    h.configRecord = packetType == flv::kAvcSequenceHeader;
    // Packet types past end of sequence are passed on as pictures, as other
    // readers of the format do.
    h.picture = h.picture && packetType != flv::kAvcSequenceHeader && packetType != flv::kAvcEndOfSequence;
    // The 24-bit composition time is signed. Example: 0xFFFFD8 is -40 ms, so presentation comes 40
    // ms before decode.
    h.compositionOffset = SignExtend24(offset);
    h.hasCompositionOffset = true;
    return h;
}

std::optional<FlvVideoHeader> ParseExtended(uint8_t first, ByteCursor& cursor)
{
    // Bit 7 is the extended flag, so the frame type has only three bits here.
    const auto frameType = static_cast<uint8_t>((first >> kFrameTypeShift) & kExFrameTypeMask);
    const auto packetType = static_cast<uint8_t>(first & kExPacketTypeMask);
    uint32_t fourccBe = 0;
    if (!cursor.ReadBe32(fourccBe))
        return std::nullopt;
    // Codec keeps four-character codes in the order of their characters in memory.
    const uint32_t fourcc = __builtin_bswap32(fourccBe);
    FlvVideoHeader h;
    h.codec = CodecFromFourCc(fourcc);
    h.key = IsKey(frameType);
    h.headerBytes = kFirstByte + kFourCcBytes;
    const bool coded = packetType == flv::kExPacketCodedFrames || packetType == flv::kExPacketCodedFramesX;
    // A sequence start and packet types other than the two coded-frame ones are not pictures.
    h.picture = coded && frameType != flv::kFrameCommand;
    h.configRecord = packetType == flv::kExPacketSequenceStart;
    const bool timed = fourcc == FourCc("avc1") || fourcc == FourCc("hvc1");
    // Only CodedFrames for avc1 and hvc1 carries the 3-byte composition time; CodedFramesX and
    // other codecs go straight to the payload.
    if (packetType == flv::kExPacketCodedFrames && timed) {
        uint32_t offset = 0;
        if (!cursor.ReadBe24(offset))
            return std::nullopt;
        h.headerBytes += kCompositionBytes;
        h.compositionOffset = SignExtend24(offset);
        h.hasCompositionOffset = true;
    }
    h.typedFrom = h.headerBytes;
    return h;
}

} // namespace

std::optional<FlvVideoHeader> ParseVideoHeader(std::span<const uint8_t> head)
{
    ByteCursor cursor(head);
    uint8_t first = 0;
    if (!cursor.ReadU8(first))
        return std::nullopt;
    // With the top bit clear, the low four bits are a classic codec code.
    if ((first & flv::kExHeaderBit) != 0)
        return ParseExtended(first, cursor);
    return ParseClassic(first, cursor);
}
