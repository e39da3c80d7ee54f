#pragma once

#include <cstdint>

// A video stream as the report sees it, whatever the container: each frame's
// size and key flag, and each frame's start as a whole number of ticks of the
// stream's time base. Nothing here knows about AVI.

enum class FrameIndexKind { OpenDml, Idx1, Scan };

// One tick lasts scale / rate seconds. Without a rate no time can be given.
struct TimeBase {
    uint32_t rate = 0;
    uint32_t scale = 0;
    bool HasRate() const { return rate != 0 && scale != 0; }
};

struct VideoStreamInfo {
    int32_t width = 0, height = 0;
    uint32_t frameCount = 0;         // frames the index holds
    TimeBase timeBase;               // nominal rate and scale: one tick is one nominal frame
    uint32_t headerFrames = 0;       // the stream header's own count
    FrameIndexKind index = FrameIndexKind::Scan;
    uint32_t handler = 0, compression = 0; // four-character codes, little-endian
};

struct VideoFrame {
    uint32_t bytes = 0;
    bool key = false;
};

class IVideoStream {
public:
    virtual ~IVideoStream() = default;
    virtual VideoStreamInfo Info() const = 0;
    // False when the frame cannot be read; `out` is then unchanged.
    virtual bool ReadFrame(uint32_t frame, VideoFrame& out) const = 0;
    // In ticks of Info().timeBase. A frame ends where the next one starts; the
    // last one lasts one tick.
    virtual uint64_t FrameStart(uint32_t frame) const = 0;
};
