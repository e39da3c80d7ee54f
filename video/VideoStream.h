#pragma once

#include "codecs/FrameType.h"
#include "codecs/Codec.h"
#include "base/Container.h"
#include "containers/common/ParsedStream.h"
#include "base/TimeBase.h"

#include <cstdint>
#include <optional>
#include <string>

// A video stream as the report sees it, whatever the container: each frame's
// size and key flag, and each frame's decode time as a whole number of ticks
// of the stream's time base, counted from the first frame's. Nothing here
// knows about AVI, MP4 or any other container.

struct VideoStreamInfo {
    Container container = Container::Avi;
    StreamKind kind = StreamKind::Video;
    Codec codec;
    std::string language; // as the container states it; empty where it states none
    int32_t width = 0, height = 0;
    uint32_t sampleRate = 0, channels = 0; // audio
    uint32_t frameCount = 0; // the complete frames the stream holds
    TimeBase timeBase; // the ticks times are given in
    // Where the last frame ends, in ticks from the first frame's start: its
    // start and the nominal frame duration (or, without one, the average).
    uint64_t endTicks = 0;
    // A range of the stream (report/StreamRange.h) keeps the stream's frame
    // numbers and times: frameCount frames from firstFrame, which starts at
    // startTicks. 0 for a whole stream.
    uint32_t firstFrame = 0;
    uint64_t startTicks = 0;
    FrameRate nominalRate; // the container's own rate, when it names one
    uint32_t headerFrames = 0; // the frames the headers promise; 0 when they promise none
    bool cut = false; // the file ends before the frames its tables promise
    FrameIndexKind index = FrameIndexKind::Scan;
    std::optional<int64_t> presentationStart; // where an edit list starts presentation, in ticks
    uint32_t handler = 0, compression = 0; // AVI's own four-character codes; 0 elsewhere
    bool typed = false; // frame types were asked for: ReadFrame gives each frame's
    // False where nothing tells the key frames: an AVI without an index whose
    // codec's frames cannot be typed. Every frame then reads as no key frame.
    bool keyFramesKnown = true;
    DeclaredLimits limits; // what the stream declares of its rate and buffer
    uint32_t discontinuities = 0; // where the stream's time jumped and was carried on
    // The first frame's decode time as the container states it, in ticks:
    // where the stream lies beside the file's other streams.
    int64_t firstDecodeTicks = 0;

    // From the first frame's start to the last one's end.
    uint64_t DurationTicks() const { return endTicks - startTicks; }
};

// The ticks a frame lasts at the nominal rate, rounded to the nearest tick
// (halves up); none without a rate, or when it lasts no tick.
std::optional<uint64_t> NominalFrameTicks(const TimeBase& timeBase, const FrameRate& rate);

struct VideoFrame {
    uint32_t bytes = 0;
    bool key = false;
    FrameType type = FrameType::Unknown; // known only where Info().typed
};

class IVideoStream {
public:
    virtual ~IVideoStream() = default;
    virtual VideoStreamInfo Info() const = 0;
    // False when the frame cannot be read; `out` is then unchanged.
    virtual bool ReadFrame(uint32_t frame, VideoFrame& out) const = 0;
    // The frame's decode time in ticks of Info().timeBase from the first
    // frame's: 0 for frame 0, never less than the frame before. A frame ends
    // where the next one starts.
    virtual uint64_t FrameStart(uint32_t frame) const = 0;
    // The frame's presentation time, on the same scale as FrameStart (it may
    // be negative); none where the container gives none.
    virtual std::optional<int64_t> PresentationTime(uint32_t) const { return std::nullopt; }
};
