#pragma once

#include "codecs/Codec.h"
#include "base/DeclaredLimits.h"
#include "base/ByteSource.h"
#include "base/Container.h"
#include "codecs/FrameTypes.h"
#include "containers/common/FrameIndex.h"
#include "containers/common/StreamPick.h"
#include "base/OpenError.h"
#include "base/TimeBase.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// How a reader learned the frames.
enum class FrameIndexKind {
    OpenDml, // AVI: the OpenDML super index
    Idx1, // AVI: the legacy idx1
    Scan, // a walk over the file's own frame headers (AVI movi, Matroska clusters, FLV tags, TS packets)
    Table, // MP4/MOV: the sample tables
    Fragments, // fragmented MP4: every fragment's track runs
};

// Configuration records hold a few parameter sets; one near this size is not
// one, and readers leave it out.
constexpr uint64_t kMaxCodecConfigBytes = 1 << 20;

// One stream as a reader found it: what the container says of the stream,
// and every complete frame (for audio and other streams, every packet) in the
// neutral index.
struct ParsedStream {
    Container container = Container::Avi;
    StreamKind kind = StreamKind::Video;
    Codec codec;
    std::string language; // as the container states it (ISO 639-2, "eng"); empty where it states none
    int32_t width = 0, height = 0; // video
    uint32_t sampleRate = 0, channels = 0; // audio, where the container or codec header states them
    TimeBase timeBase; // the ticks the frames' times are given in
    FrameRate nominalRate; // the container's nominal rate, kept apart from the time base
    uint32_t headerFrames = 0; // the frames the headers or tables promise; 0 when they promise none
    bool cut = false; // the file ends before the frames its tables promise
    FrameIndexKind index = FrameIndexKind::Scan;
    // Ticks from the first frame's decode time to where presentation starts,
    // as an edit list says; none without one.
    std::optional<int64_t> presentationStart;
    // How long the last frame lasts, in ticks, where the container states it
    // (MP4's last sample delta, Matroska's BlockDuration, AVI's one tick);
    // none where only the frame rate or the average can tell.
    std::optional<uint64_t> lastFrameTicks;
    // Where the stream's time jumps (timestamps that restart or go back): the
    // frames after a jump keep their spacing, carried on from the frames
    // before it; this counts the jumps so carried.
    uint32_t discontinuities = 0;
    FrameIndex frames;
    // The decoder configuration the container holds (avcC, hvcC, av1C or
    // the MPEG-4 VOL); empty where the stream carries its own.
    std::vector<uint8_t> codecConfig;
    DeclaredLimits limits; // what the stream declares of its rate and buffer
    // Where each frame's bytes start in the file, frame by frame: filled only
    // when ReadOptions asks, eight bytes a frame.
    std::vector<uint64_t> frameOffsets;
    // Where frame 0 starts, where a reader knows it without frameOffsets.
    std::optional<uint64_t> firstFrameOffset;
    // Types a reader read as it walked the frames (an AVI without an index,
    // whose key frames only the frames tell); empty otherwise.
    FrameTypes frameTypes;
    // False where nothing tells the key frames: an AVI without an index whose
    // codec's frames cannot be typed. Every frame then reads as no key frame.
    bool keyFramesKnown = true;
    uint32_t handler = 0, compression = 0; // AVI's own four-character codes; 0 elsewhere
};

// What the list of a file's streams keeps of a stream whose frames go
// elsewhere (ReadResult::stream): what it is, without its frames.
ParsedStream DeclarationOf(const ParsedStream& stream);

// Where a reader whose frames do not lie whole in the file (MPEG-TS, whose
// frames are spread over packets) hands each frame's first bytes, in stored
// order, as it meets them: called once for every frame the index gets.
using FrameStartSink = std::function<void(CodecId codec, std::span<const uint8_t> frameStart)>;

// Told, now and then, how much of a long read is done (frames, or bytes of a
// file walked); the read stops, its result unfinished, when it says false.
using ReadProgress = std::function<bool(uint64_t done, uint64_t total)>;

// What a caller wants from a reader beyond the picked stream's index.
struct ReadOptions {
    bool frameOffsets = false; // ParsedStream::frameOffsets, for reading the frames' first bytes
    FrameStartSink frameStarts; // when set, readers of scattered frames call it instead
    // Readers that walk the whole file (MPEG-TS, Matroska, FLV) report the
    // bytes walked; stopped, they give no video.
    ReadProgress progress;
    // Every stream's frames, not the picked stream's alone: ReadResult::streams.
    bool everyStream = false;
};

// What a reader gives: the stream picked, or why there is none.
struct ReadResult {
    std::optional<ParsedStream> stream; // the stream picked, with its frames
    OpenFailure failure;
    // Every stream the file declares, in the container's order, as far as the
    // headers were read (also when the pick finds no stream): with their
    // frames where ReadOptions::everyStream asks, else without. The picked
    // stream's frames are in `stream` alone.
    std::vector<ParsedStream> streams;

    static ReadResult Failed(OpenError error) { return {std::nullopt, {error, {}}, {}}; }
};

// Every container's reader: the stream `pick` names, with its frames, and
// what the file declares of every stream.
using ContainerReader = ReadResult (*)(const ByteSource& file, const StreamPick& pick, const ReadOptions& options);
