#pragma once

#include <cstdint>

// The fixed parts of an FLV file: the file header, the tag header around every
// tag's data, and the codes the reader keys on.
namespace flv {

constexpr uint64_t kFileHeaderBytes = 9; // "FLV", version, flags, data offset
constexpr uint64_t kSignatureBytes = 3;
constexpr uint64_t kDataOffsetAt = 5;
constexpr uint64_t kBackPointerBytes = 4; // the previous tag's size, after every tag
constexpr uint64_t kTagHeaderBytes = 11; // type, data size, timestamp, its upper byte, stream id

// The tag type's lower five bits; bit 5 marks filtered (encrypted) data, whose
// video header stays readable in front of it.
constexpr uint8_t kTagTypeMask = 0x1F;
constexpr uint8_t kTagAudio = 8;
constexpr uint8_t kTagVideo = 9;
constexpr uint8_t kTagScript = 18;

// Classic video tags: frame type in the upper four bits of the first byte,
// codec in the lower four.
constexpr uint8_t kCodecSorensonH263 = 2;
constexpr uint8_t kCodecScreenVideo = 3;
constexpr uint8_t kCodecVp6 = 4;
constexpr uint8_t kCodecVp6Alpha = 5;
constexpr uint8_t kCodecScreenVideo2 = 6;
constexpr uint8_t kCodecAvc = 7;
constexpr uint8_t kCodecHevc = 12; // a common extension of the classic codes

// Frame types, in both the classic and the extended header.
constexpr uint8_t kFrameKey = 1;
constexpr uint8_t kFrameGeneratedKey = 4;
constexpr uint8_t kFrameCommand = 5;

// Classic AVC and HEVC packet types.
constexpr uint8_t kAvcSequenceHeader = 0;
constexpr uint8_t kAvcEndOfSequence = 2;

// The extended header: bit 7 of the first byte set, frame type in bits 4-6,
// packet type in the lower four bits, then a four-character codec code.
constexpr uint8_t kExHeaderBit = 0x80;
constexpr uint8_t kExPacketSequenceStart = 0; // the codec's configuration record
constexpr uint8_t kExPacketCodedFrames = 1; // with a composition time for avc1 and hvc1
constexpr uint8_t kExPacketCodedFramesX = 3; // without one

} // namespace flv
