#pragma once

#include <cstdint>

// The element IDs this reader looks at, with their length marker bits kept, as
// they appear in the file.
namespace mkv {

constexpr uint32_t kEbml = 0x1A45DFA3;
constexpr uint32_t kDocType = 0x4282;

constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kSeekHead = 0x114D9B74;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTracks = 0x1654AE6B;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kCues = 0x1C53BB6B;
constexpr uint32_t kTags = 0x1254C367;
constexpr uint32_t kChapters = 0x1043A770;
constexpr uint32_t kAttachments = 0x1941A469;

constexpr uint32_t kTimestampScale = 0x2AD7B1;

constexpr uint32_t kTrackEntry = 0xAE;
constexpr uint32_t kTrackNumber = 0xD7;
constexpr uint32_t kTrackType = 0x83;
constexpr uint32_t kCodecId = 0x86;
constexpr uint32_t kCodecPrivate = 0x63A2;
constexpr uint32_t kDefaultDuration = 0x23E383;
constexpr uint32_t kVideo = 0xE0;
constexpr uint32_t kPixelWidth = 0xB0;
constexpr uint32_t kPixelHeight = 0xBA;
constexpr uint32_t kLanguage = 0x22B59C;
constexpr uint32_t kLanguageBcp47 = 0x22B59D;
constexpr uint32_t kAudio = 0xE1;
constexpr uint32_t kSamplingFrequency = 0xB5;
constexpr uint32_t kOutputSamplingFrequency = 0x78B5;
constexpr uint32_t kChannels = 0x9F;
constexpr uint32_t kBitDepth = 0x6264;
constexpr uint32_t kContentEncodings = 0x6D80;
constexpr uint32_t kContentEncoding = 0x6240;
constexpr uint32_t kContentCompression = 0x5034;
constexpr uint32_t kContentCompAlgo = 0x4254;
constexpr uint32_t kContentCompSettings = 0x4255;

constexpr uint32_t kTimestamp = 0xE7;
constexpr uint32_t kSimpleBlock = 0xA3;
constexpr uint32_t kBlockGroup = 0xA0;
constexpr uint32_t kBlock = 0xA1;
constexpr uint32_t kReferenceBlock = 0xFB;
constexpr uint32_t kBlockDuration = 0x9B;

// TrackType: every other type (complex, logo, buttons, control, metadata)
// is data to this reader.
constexpr uint64_t kVideoTrackType = 1;
constexpr uint64_t kAudioTrackType = 2;
constexpr uint64_t kSubtitleTrackType = 0x11;
constexpr uint64_t kHeaderStripping = 3; // ContentCompAlgo
constexpr uint64_t kDefaultTimestampScale = 1'000'000; // nanoseconds a tick

// The elements that may follow a cluster at the segment's level: one of them
// ends a cluster of unknown size.
constexpr bool IsTopLevel(uint32_t id)
{
    return id == kCluster || id == kCues || id == kTags || id == kChapters || id == kAttachments || id == kSeekHead ||
           id == kInfo || id == kTracks;
}

} // namespace mkv
